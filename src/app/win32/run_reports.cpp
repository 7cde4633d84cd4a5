#include "app/win32/run_reports.h"

#include <cstdarg>

#include "app/deployment_options.h"
#include "app/setup_run.h"
#include "errors/dialog/error_dialog.h"
#include "errors/setup_exceptions.h"
#include "toolkit/exceptions.h"
#include "toolkit/run_log.h"
#include "toolkit/win32/escaped_exception.h"
#include "resources/string_ids.h"

std::string FormatRunMessage(int messageId, ...) {
    va_list arguments;
    // The arguments must match the placeholders of the string in number and type; the compiler
    // cannot check them.
    va_start(arguments, messageId);
    std::string text = FormatMessageText(messageId, arguments);
    va_end(arguments);
    return text;
}

void LogError(const SetupRun& run, int messageId, const std::string& messageText, CException* e,
              const char* answer) {
    std::string line = ErrorReportLine(messageId, messageText, e);
    // With an answer the line ends like "error: text -- not shown (quiet run)". The text goes in
    // as an argument, so a percent sign in it is not read as a format.
    run.Log().Note("error: %s%s%s", line.c_str(), answer != nullptr ? " -- " : "",
                   answer != nullptr ? answer : "");
}

void ReportCannotContinue(const SetupRun* run, CException* e) {
    if (run != nullptr) {
        LogError(*run, IDS_SETUP_CANNOT_CONTINUE, FormatRunMessage(IDS_SETUP_CANNOT_CONTINUE), e,
                 run->QuietMode() ? "not shown (quiet run)" : nullptr);
        if (run->QuietMode()) return;
    }
    ReportErrorNotice(IDS_SETUP_CANNOT_CONTINUE, e);
}

void ReportCannotContinueAndDelete(const SetupRun* run, CException* e) noexcept {
    if (e == nullptr) return;
    const bool quiet = run != nullptr && run->QuietMode();
    if (run != nullptr) {
        try {
            LogError(*run, IDS_SETUP_CANNOT_CONTINUE, FormatRunMessage(IDS_SETUP_CANNOT_CONTINUE),
                     e, quiet ? "not shown (quiet run)" : nullptr);
        } catch (...) {
            // The log is a courtesy: a line that cannot even be made is left out.
        }
    }
    if (quiet)
        e->Delete();
    else
        ReportErrorNoticeAndDelete(IDS_SETUP_CANNOT_CONTINUE, e);
}

void ReportRunLogFailureAndDelete(const SetupRun& run, CException* e) noexcept {
    try {
        if (!run.QuietMode()) ReportErrorNotice(IDS_CANNOT_WRITE_RUN_LOG, e, run.LogFile().c_str());
    } catch (...) {
        CException* nested = CurrentExceptionAsToolkitException();
        if (nested != nullptr) nested->Delete();
        MessageBeep(MB_ICONHAND);
    }
    e->Delete();
}

namespace {

// Shows `e` under message `messageId` about `subject` and logs it, unless the run is quiet; then
// deletes `e`. A report that fails itself only beeps.
void ReportAndDelete(const SetupRun& run, int messageId, const std::string& subject,
                     CException* e) noexcept {
    try {
        LogError(run, messageId, FormatRunMessage(messageId, subject.c_str()), e,
                 run.QuietMode() ? "not shown (quiet run)" : nullptr);
        if (!run.QuietMode()) ReportErrorNotice(messageId, e, subject.c_str());
    } catch (...) {
        CException* nested = CurrentExceptionAsToolkitException();
        if (nested != nullptr) nested->Delete();
        MessageBeep(MB_ICONHAND);
    }
    e->Delete();
}

}  // namespace

void ReportOptionRefusal(const SetupRun& run, const OptionRefusal& refusal) noexcept {
    CException* e = nullptr;
    try {
        if (refusal.messageId != IDS_CANNOT_READ_ANSWER_FILE)
            e = new CFileException(CFileException::badPath, -1, refusal.subject.c_str());
        else if (refusal.missing)
            e = new CFileException(CFileException::fileNotFound, -1, refusal.subject.c_str());
        else
            e = new CFileException(CFileException::invalidFile, -1, refusal.subject.c_str());
    } catch (...) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    ReportAndDelete(run, refusal.messageId, refusal.subject, e);
}

void ReportAnswersNotWritten(const SetupRun& run) noexcept {
    CException* e = nullptr;
    try {
        e = new CFileException(CFileException::genericException, -1, run.SaveAnswersFile().c_str());
    } catch (...) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    ReportAndDelete(run, IDS_CANNOT_WRITE_ANSWER_FILE, run.SaveAnswersFile(), e);
}
