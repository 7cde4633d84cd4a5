#include "app/run_outcome.h"

#include "engine/copy_result.h"
#include "errors/setup_exceptions.h"

const char* OutcomeText(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::completed:
            return "completed";
        case RunOutcome::failed:
            return "failed";
        case RunOutcome::notStarted:
            return "could not start";
        case RunOutcome::someFilesNotInstalled:
            return "completed, some files not installed";
        case RunOutcome::restartNeeded:
            return "completed, a restart is needed";
        case RunOutcome::cancelled:
            return "cancelled by the user";
        case RunOutcome::disketteMissing:
            return "diskette missing";
        case RunOutcome::damagedMedia:
            return "damaged or unreadable media";
        case RunOutcome::writeFailed:
            return "destination could not be written";
        case RunOutcome::anotherSetupRunning:
            return "another setup was running";
        case RunOutcome::differencesFound:
            return "completed, installed files are missing or changed";
        case RunOutcome::repairIncomplete:
            return "completed, installed files are still missing or changed";
    }
    return "unknown";
}

RunOutcome CompletedOutcome(int filesNotInstalled, bool restartNeeded) {
    // With 2 files left out and a restart pending the exit code is 3, not 4.
    if (filesNotInstalled > 0) return RunOutcome::someFilesNotInstalled;
    if (restartNeeded) return RunOutcome::restartNeeded;
    return RunOutcome::completed;
}

RunOutcome StopReasonOf(CopyStop stop) {
    switch (stop) {
        case CopyStop::cancelled:
        case CopyStop::disketteRefused:
            return RunOutcome::cancelled;
        case CopyStop::disketteMissing:
            return RunOutcome::disketteMissing;
        case CopyStop::mediaFailure:
            return RunOutcome::damagedMedia;
        case CopyStop::destinationFailure:
            return RunOutcome::writeFailed;
        case CopyStop::none:
        case CopyStop::otherFailure:
            break;
    }
    return RunOutcome::failed;
}

RunOutcome StopReasonOf(const CException* e) {
    if (e == nullptr) return RunOutcome::failed;
    // A file error outside the copy cannot tell the media from the destination.
    if (e->IsKindOf(RuntimeClassOf<CFileException>())) return RunOutcome::failed;
    // File errors have already returned above, so they never reach IsMediaFailure from here.
    if (IsMediaFailure(e) || e->IsKindOf(RuntimeClassOf<CInstallProfileException>()))
        return RunOutcome::damagedMedia;
    return RunOutcome::failed;
}
