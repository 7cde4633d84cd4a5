// How a run ended, and the exit code the program returns for it. The codes are the same for an
// install and for a removal, and a deployment tool decides from them alone (README, "Unattended
// installs"), so their numbers never change.
#pragma once

class CException;
enum class CopyStop;

enum class RunOutcome : int {
    completed = 0,
    // The run was abandoned for another reason: "Setup cannot continue", unmet install conditions.
    failed = 1,
    notStarted = 2,  // the main window could not be created
    // The run went to its end, but source files or members were not installed (an error answered
    // with Continue, a file that could not be put in place).
    someFilesNotInstalled = 3,
    // The run went to its end; a file waits for the next system start to be replaced or deleted.
    restartNeeded = 4,
    cancelled = 5,        // the user confirmed Cancel (or refused a diskette)
    disketteMissing = 6,  // a quiet run found a diskette in neither place it looks
    damagedMedia = 7,     // an archive or source file is damaged or cannot be read
    writeFailed = 8,      // a destination file or folder could not be written (disk full, denied)
    // Another setup program was running (an install or a removal): this one did nothing.
    anotherSetupRunning = 9,
    // A verify (option V) went to its end and found installed files missing or changed.
    differencesFound = 10,
    // A repair (option R) went to its end, but installed files are still missing or changed: they
    // could not be read back or put in place, or the log does not say where they were read from.
    repairIncomplete = 11,
};

inline int ExitCodeOf(RunOutcome outcome) {
    return static_cast<int>(outcome);
}

// The outcome's name for the run log: "completed", "some files not installed", ...
const char* OutcomeText(RunOutcome outcome);

// A run that goes to its end page: not-installed files outweigh a pending restart.
RunOutcome CompletedOutcome(int filesNotInstalled, bool restartNeeded);

// The stop reason of a copy that stopped: a refused diskette counts as a Cancel.
RunOutcome StopReasonOf(CopyStop stop);
// The stop reason of an exception that ended a page's work: damaged media for the archive's, the
// codecs' and a damaged profile's exceptions, failed for anything else.
RunOutcome StopReasonOf(const CException* e);
