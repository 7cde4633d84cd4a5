/*
 * Formats log lines in a fixed buffer before handing them to the virtual Line, and supplies one
 * shared log that drops everything.
 */
#include "toolkit/run_log.h"

#include <cstdarg>
#include <cstdio>

namespace {

class DiscardingLog : public RunLog {
  public:
    void Line(const std::string&) override {}
};

}  // namespace

void RunLog::Note(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // A negative length means formatting failed; nothing is logged.
    if (length < 0) return;
    Line(text);
}

RunLog& RunLog::Discard() {
    static DiscardingLog log;
    return log;
}
