// RunLog: where a run reports what it did and decided, one line at a time, for the people who
// deploy the setup to many machines. The code that does the work (the copy, the removal, the
// registration) is handed a RunLog and reports to it; whether the lines go to a file or nowhere
// is the owner's business. Reporting never fails and never throws.
#pragma once

#include <string>

class RunLog {
  public:
    virtual ~RunLog() = default;

    // One line of the log, without its line end.
    virtual void Line(const std::string& text) = 0;
    // A line formatted as printf does (at most 1023 characters are kept).
    void Note(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // A log that keeps nothing: for runs without option L, and for callers that report nothing.
    static RunLog& Discard();
};
