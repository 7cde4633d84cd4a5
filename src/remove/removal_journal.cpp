#include "remove/removal_journal.h"

#include <cstdlib>

#include "profile/name_case.h"

RemovalJournal::RemovalJournal(JournalWriter& journal) : journal_(journal) {
    for (const JournalEntry& entry : journal.Entries())
        if (entry.kind == ChangeKind::sharedUseLowered)
            earlier_[LowerCaseName(entry.path)].push_back(
                std::strtoul(entry.other.c_str(), nullptr, 10));
}

void RemovalJournal::Begin(const std::string& uninstallLog) {
    if (journal_.Entries().empty()) journal_.Write(ChangeKind::removalBegun, uninstallLog);
}

bool RemovalJournal::ShouldLower(const std::string& file, unsigned long count) {
    auto earlier = earlier_.find(LowerCaseName(file));
    if (earlier != earlier_.end() && !earlier->second.empty()) {
        // Each earlier entry stands for one lowering: one of a file the log names twice is
        // matched by one entry only.
        const unsigned long before = earlier->second.front();
        earlier->second.pop_front();
        // A kill between the entry and the lowering leaves the count as it was.
        if (count < before) return false;
    }
    journal_.Write(ChangeKind::sharedUseLowered, file, std::to_string(count));
    return true;
}
