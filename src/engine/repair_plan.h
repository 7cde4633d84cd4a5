// The plan of a repair (option R): which files a verify found missing or changed, where the
// install read each of them (the diskette, the plain file or the part file and the offset of the
// member's header in it, from the "installed files" record), and so which diskettes the repair
// needs. A diskette that holds none of them is never asked for. A file whose record does not say
// where it was read from (a log of an older setup) cannot be planned: it stays as it is, and the
// repair says so.
#pragma once

#include <string>
#include <vector>

#include "engine/install_check.h"
#include "engine/installed_files.h"
#include "paths/install_path.h"

class FileGroupMap;

// What became of one file of a repair.
enum class RepairResult {
    notReached,     // the repair stopped before it
    repaired,       // put back with the bytes the install wrote
    keptNewer,      // a copy with a newer version resource holds the name: it was kept
    awaitsRestart,  // the damaged copy is in use: the system replaces it at the next start
    failed,         // it could not be read back or put in place
};
const char* RepairResultText(RepairResult result);

struct RepairItem {
    InstalledFile record;  // what the file must hold and where the install read it
    std::string group;     // the log's group section that lists it
    InstallPath path;      // where it goes
    FileVerdict verdict = FileVerdict::missing;
    RepairResult result = RepairResult::notReached;
};

struct RepairPlan {
    std::vector<RepairItem> items;  // by diskette, source file and header offset
    // Differences whose record does not say where they were read from.
    std::vector<VerifiedFile> unplanned;
    // The diskettes the items are read from, ascending, each once (the one after a member that
    // goes on over a cut is asked for when the read gets there).
    std::vector<int> Diskettes() const;
};

// The plan for the differences of `report`. Each item's group is the first of `groups` whose
// section of the uninstall log text `logText` lists the file's name with its destination; a file
// of no group is planned with the first group (its group record was lost; the repair writes it
// again).
RepairPlan PlanRepair(const VerifyReport& report, const std::string& logText,
                      const FileGroupMap& groups);
