// How a copy ended, and why it stopped: what CopyEngine::Run hands back to its caller, which
// turns it into the run's outcome. The engine keeps no state of the run beyond it.
#pragma once

#include <string>

class CException;

// Where the failure of a source file lies: its media (a damaged archive, a source that cannot be
// read), the destination (a file or folder that cannot be written: disk full, access denied), or
// elsewhere (memory).
enum class CopyFailure { media, destination, other };

// True for the exceptions that damaged or unreadable media raise: the archive format's, the
// codecs', and file errors.
bool IsMediaFailure(const CException* e);

// Why a copy stopped. The first reason is kept: a Cancel answered to a damaged archive's question
// still reports the damage.
enum class CopyStop {
    none,                // not stopped
    cancelled,           // the user confirmed Cancel
    disketteRefused,     // the user refused a diskette
    disketteMissing,     // nobody was there to insert a diskette found in neither place
    mediaFailure,        // a failure of the media answered with Cancel
    destinationFailure,  // a failure of the destination answered with Cancel
    otherFailure,        // any other failure answered with Cancel
};

// The stop reason of a failure the copy does not go on after.
CopyStop StopOf(CopyFailure failure);

struct CopyResult {
    enum class End {
        completed,  // every source file was dealt with (the copy may stop during the last)
        stopped,    // the copy stopped before a further source file
    };
    End end = End::completed;
    CopyStop stop = CopyStop::none;
    // Source files and members that should have been installed and were not: a failure answered
    // with Continue (the rest of that file), a new file that could not be put in place.
    int filesNotInstalled = 0;
    // A new file waits for the next system start to replace the existing one.
    bool restartNeeded = false;
    // Records went into the uninstall log (a file was installed, kept or left to the restart).
    bool loggedFiles = false;
    // The source folder as the diskette search left it (it may have moved to a numbered sibling).
    std::string sourceFolder;

    // The copy was stopped: by the user, a missing diskette or a failure answered with Cancel.
    bool Stopped() const { return stop != CopyStop::none; }
};
