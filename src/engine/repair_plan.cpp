/*
 * Turns the differences a verify found into a list of files to read back, in the order that needs
 * the fewest diskette changes. PlanRepair sets aside files of unknown origin, gives the others a
 * group and sorts them; Diskettes then draws the list of disks from the items.
 */
#include "engine/repair_plan.h"

#include <algorithm>
#include <cstdlib>

#include "profile/file_group.h"
#include "profile/ini_document.h"

const char* RepairResultText(RepairResult result) {
    switch (result) {
        case RepairResult::notReached:
            return "not repaired (the repair stopped before it)";
        case RepairResult::repaired:
            return "repaired";
        case RepairResult::keptNewer:
            return "kept, a copy with a newer version is there";
        case RepairResult::awaitsRestart:
            return "repaired at the next start (the file is in use)";
        case RepairResult::failed:
            return "not repaired";
    }
    return "";
}

std::vector<int> RepairPlan::Diskettes() const {
    std::vector<int> diskettes;
    for (const RepairItem& item : items)
        if (std::find(diskettes.begin(), diskettes.end(), item.record.origin.diskette) ==
            diskettes.end())
            diskettes.push_back(item.record.origin.diskette);
    // PlanRepair has sorted the items already; sorting here keeps the result ascending for items
    // in any other order.
    std::sort(diskettes.begin(), diskettes.end());
    return diskettes;
}

namespace {

// Orders by diskette, then source file, then offset, so that the members of one part file are read
// front to back: (1, B, 0) comes before (2, A, 50), and that before (2, A, 900).
bool ComesFirst(const RepairItem& a, const RepairItem& b) {
    const FileOrigin& x = a.record.origin;
    const FileOrigin& y = b.record.origin;
    if (x.diskette != y.diskette) return x.diskette < y.diskette;
    int files = x.file.compare(y.file);
    if (files != 0) return files < 0;
    return x.headerOffset < y.headerOffset;
}

}  // namespace

RepairPlan PlanRepair(const VerifyReport& report, const std::string& logText,
                      const FileGroupMap& groups) {
    RepairPlan plan;
    const IniDocument log(logText);
    for (const VerifiedFile& file : report.files) {
        if (!IsDifference(file.verdict)) continue;
        if (!file.record.origin.Known()) {
            plan.unplanned.push_back(file);
            continue;
        }
        RepairItem item;
        item.record = file.record;
        item.path = file.path;
        item.verdict = file.verdict;
        for (const auto& group : groups) {
            // The first group is the fallback, kept when no section matches; with no groups at all
            // the name stays empty.
            if (item.group.empty()) item.group = group->name;
            // A group record is "<destination>|<installed>|<replaced>".
            const std::string* value = log.FindValue(group->name, file.record.name);
            // atoi stops at the first '|', so "-2|1|0" gives -2. The destination must match too,
            // as two groups may list files of one name in different folders.
            if (value != nullptr && std::atoi(value->c_str()) == file.record.destinationId) {
                item.group = group->name;
                break;
            }
        }
        plan.items.push_back(item);
    }
    std::sort(plan.items.begin(), plan.items.end(), ComesFirst);
    return plan;
}
