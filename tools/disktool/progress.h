// Progress of a long command on a terminal: a bar with the bytes done, the total and the rate, on
// one line of standard error rewritten in place. When standard error is not a terminal, or after
// SetProgressShown(false) (--quiet), nothing is drawn, so logs and pipes hold only the command's
// normal lines.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressBar {
  public:
    explicit ProgressBar(std::uint64_t total);
    ~ProgressBar() { Finish(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // The bytes done so far; the line is redrawn at most ten times a second.
    void Show(std::uint64_t done);
    // Draws the final state (everything done) and erases the line. Later calls do nothing.
    void Finish();

  private:
    void Draw(std::uint64_t done);

    std::uint64_t total_;
    bool enabled_;
    bool finished_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool drawnOnce_ = false;
};

// Whether bars are drawn at all (on by default; a bar still needs a terminal on standard error).
void SetProgressShown(bool shown);

// Prints one normal line of output to `stream` (a printf format, the line end included), first
// erasing a bar on the terminal; the bar comes back with its next update.
void PrintLine(std::FILE* stream, const char* format, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// "1.5 MB" and the like (powers of 1024), for sizes and rates.
std::string FormatBytes(double bytes);
