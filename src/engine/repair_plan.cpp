#include "engine/repair_plan.h"

#include <algorithm>
#include <tuple>

#include "engine/uninstall_log.h"
#include "profile/file_group.h"
#include "profile/name_case.h"
#include "profile/profile_section.h"
#include "toolkit/exceptions.h"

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
    std::sort(diskettes.begin(), diskettes.end());
    return diskettes;
}

std::map<std::string, std::string> GroupsOfLoggedFiles(const InstallPath& logPath,
                                                       const FileGroupMap& groups) {
    std::map<std::string, std::string> groupOf;
    for (const auto& group : groups) {
        const std::string& name = group->name;
        try {
            ReadSectionRecords(
                logPath, name, [&](const std::string& key, const std::string& value) {
                    LogRecord record;
                    try {
                        record = ReadLogRecord(value, key);
                    } catch (CException* e) {
                        e->Delete();  // a torn record names no folder: the file's group stays
                                      // unknown
                        return;
                    }
                    groupOf.emplace(InstalledFileKey(record.destinationId, LowerCaseName(key)),
                                    name);
                });
        } catch (CException* e) {
            e->Delete();
        }
    }
    return groupOf;
}

RepairPlan PlanRepair(const VerifyReport& report, const std::map<std::string, std::string>& groupOf,
                      const std::string& firstGroup) {
    RepairPlan plan;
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
        auto found = groupOf.find(
            InstalledFileKey(file.record.destinationId, LowerCaseName(file.record.name)));
        item.group = found != groupOf.end() ? found->second : firstGroup;
        plan.items.push_back(item);
    }
    std::stable_sort(plan.items.begin(), plan.items.end(),
                     [](const RepairItem& a, const RepairItem& b) {
                         const FileOrigin& x = a.record.origin;
                         const FileOrigin& y = b.record.origin;
                         return std::tie(x.diskette, x.file, x.headerOffset) <
                                std::tie(y.diskette, y.file, y.headerOffset);
                     });
    return plan;
}
