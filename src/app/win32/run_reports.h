// How a run shows its failures: a notice with the exception's texts, in front of the user, and a
// line in the run log. A quiet run shows nothing, since the notice would wait for its OK.
#pragma once

#include <string>

class CException;
class SetupRun;
struct OptionRefusal;

// String `messageId` formatted with the arguments, as the error dialog shows it.
std::string FormatRunMessage(int messageId, ...);
// The error in the run log: the message, the exception's texts, and the answer when one was given.
void LogError(const SetupRun& run, int messageId, const std::string& messageText, CException* e,
              const char* answer);

// "Setup cannot continue" for `e`, logged, and shown unless `run` is quiet. `e` stays the
// caller's; run may be null.
void ReportCannotContinue(const SetupRun* run, CException* e);
// The same, then e->Delete(); a report that fails itself only beeps. A null `e` does nothing.
void ReportCannotContinueAndDelete(const SetupRun* run, CException* e) noexcept;

// The message of a refused deployment option ("Cannot install into the folder '%s':" with "Invalid
// path.", "Cannot read the answer file '%s':" with "File not found." or "Invalid file.") and its
// reason, in the run log, and shown unless `run` is quiet.
void ReportOptionRefusal(const SetupRun& run, const OptionRefusal& refusal) noexcept;
// "Cannot write the answer file '%s':" in the run log, and shown unless `run` is quiet.
void ReportAnswersNotWritten(const SetupRun& run) noexcept;

// "Cannot write the run log '%s':" with the file error, unless `run` is quiet; then e->Delete().
void ReportRunLogFailureAndDelete(const SetupRun& run, CException* e) noexcept;
