// How a run shows the failure that stops it: the notice "Setup cannot continue" with the
// exception's texts, in front of the user; a quiet run shows nothing, since the notice would wait
// for its OK.
#pragma once

class CException;
class SetupRun;

// The notice for `e`, unless `run` is quiet. `e` stays the caller's; run may be null.
void ReportCannotContinue(const SetupRun* run, CException* e);
// The same, then e->Delete(); a report that fails itself only beeps. A null `e` does nothing.
void ReportCannotContinueAndDelete(const SetupRun* run, CException* e) noexcept;
