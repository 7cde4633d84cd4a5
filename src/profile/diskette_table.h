// The labels of the install diskettes, by diskette number (1, 2, ...), for the prompt that asks
// for a diskette. Numbers that are not positive have no entry; the table holds only the numbers
// that were set, so a large number costs one entry.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "paths/install_path.h"
#include "profile/profile_section.h"

struct DisketteEntry {
    std::string label;
    std::string secondText;  // kept with the entry; nothing reads it
};

class DisketteTable {
  public:
    static constexpr const char* kSection = "diskettes";

    // Reads section diskettes (key = number, value = "label|second text"). Keys that are not
    // positive numbers are skipped. An empty or missing section leaves the table empty.
    void Load(const ProfileSource& profile);
    // The label of diskette `number`, or null when it has no entry.
    const std::string* GetLabel(int number) const;
    // Replaces the entry of `number`; false (and the entry dropped) when the number is not
    // positive.
    bool SetEntry(int number, std::unique_ptr<DisketteEntry> entry);

    std::size_t GetCount() const { return entries_.size(); }

  private:
    std::map<int, std::unique_ptr<DisketteEntry>> entries_;
};
