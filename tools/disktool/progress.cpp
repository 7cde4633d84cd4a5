/*
 * Draws a progress bar on one line of standard error and keeps normal output clear of it. Draw
 * sets barOnScreen, and PrintLine goes through EraseBar, which clears it. The flags are plain
 * globals without a lock, so calls belong on one thread.
 */
#include "disktool/progress.h"

#include <cstdarg>
#include <string>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

bool barOnScreen = false;  // a bar is drawn on the current terminal line
bool progressShown = true;

void EraseBar() {
    if (!barOnScreen) return;
    // Back to the first column, then the terminal code that clears to the end of the line.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    barOnScreen = false;
}

}  // namespace

void SetProgressShown(bool shown) {
    progressShown = shown;
}

std::string FormatBytes(double bytes) {
    static const char* const kUnits[] = {"B", "KB", "MB", "GB"};
    int unit = 0;
    // 1536 becomes "1.5 KB"; GB is the last unit, so larger sizes just get larger numbers.
    while (bytes >= 1024 && unit < 3) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
    return text;
}

// `enabled_` is settled here, so a later SetProgressShown does not change this bar. `lastDraw_`
// copies `start_`, which must therefore stay declared before it.
ProgressBar::ProgressBar(std::uint64_t total)
    : total_(total),
      enabled_(progressShown && isatty(fileno(stderr)) != 0),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

void ProgressBar::Show(std::uint64_t done) {
    if (!enabled_ || finished_) return;
    auto now = std::chrono::steady_clock::now();
    // The first call draws at once; the interval applies from the second on.
    if (drawnOnce_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    drawnOnce_ = true;
    Draw(done);
}

void ProgressBar::Finish() {
    if (!enabled_ || finished_) return;
    finished_ = true;
    Draw(total_);
    EraseBar();
}

void ProgressBar::Draw(std::uint64_t done) {
    if (done > total_) done = total_;
    const int kWidth = 30;
    // 50 of 200 bytes fill 7 of the 30 places (7.5 cut down). A total of 0 shows a full bar and
    // avoids the division.
    int filled = total_ ? static_cast<int>(done * kWidth / total_) : kWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string rate = seconds > 0 ? FormatBytes(static_cast<double>(done) / seconds) + "/s" : "";
    std::fprintf(stderr, "\r[%s] %s of %s  %s\033[K", bar.c_str(),
                 FormatBytes(static_cast<double>(done)).c_str(),
                 FormatBytes(static_cast<double>(total_)).c_str(), rate.c_str());
    std::fflush(stderr);
    barOnScreen = true;
}

void PrintLine(std::FILE* stream, const char* format, ...) {
    EraseBar();
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
    std::fflush(stream);
}
