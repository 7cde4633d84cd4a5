#include "profile/diskette_table.h"

#include "profile/profile_record.h"
#include "profile/profile_section.h"

void DisketteTable::Load(const ProfileSource& profile) {
    profile.ReadSection(kSection, [this](const std::string& key, const std::string& value) {
        auto entry = std::make_unique<DisketteEntry>();
        GetRecordField(value, 0, &entry->label);
        GetRecordField(value, 1, &entry->secondText);
        SetEntry(ParseDecimal(key), std::move(entry));
    });
}

const std::string* DisketteTable::GetLabel(int number) const {
    auto found = entries_.find(number);
    return found == entries_.end() ? nullptr : &found->second->label;
}

bool DisketteTable::SetEntry(int number, std::unique_ptr<DisketteEntry> entry) {
    if (number <= 0 || !entry) return false;
    // Setting a number again frees its earlier entry, so a pointer that GetLabel returned for it
    // is no longer valid.
    entries_[number] = std::move(entry);
    return true;
}
