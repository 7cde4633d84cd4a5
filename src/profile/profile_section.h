// Walks the keys of one INI section in file order, handing each to a ProfileItem.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "paths/install_path.h"
#include "profile/profile_item.h"

class ProfileSection {
  public:
    // Size of the first key-list buffer; it doubles until the list fits.
    static constexpr std::size_t kFirstKeyListSize = 256;

    explicit ProfileSection(const std::string& section) : section_(section) {}

    void SetFile(const InstallPath& file) { file_ = file; }
    const InstallPath& GetFile() const { return file_; }
    const std::string& GetSection() const { return section_; }

    // Reads the key list and fills `item` with the first key (its section, file and key name);
    // false when the section has no key. A section with a line whose key is empty throws
    // CInstallProfileException cause 2 naming the section: the platform's key list ends there.
    bool First(ProfileItem& item);
    // Fills `item` with the next key; false when the walk is over.
    bool Next(ProfileItem& item);

    // Size of the key-list buffer that First ended with (0 before First).
    std::size_t KeyListSize() const { return keyListSize_; }

  private:
    void Fill(ProfileItem& item);
    void Release();

    InstallPath file_;
    std::string section_;
    std::unique_ptr<char[]> keyList_;
    std::size_t keyListSize_ = 0;
    const char* cursor_ = nullptr;  // the next name to hand out; null when the walk is over
};

// The reading pattern of every table: walks `section` of `file` with a ProfileSection and one
// ProfileString, and calls `visit` with each key and its value, in file order. A key without a
// value gives an empty value (never the previous key's). Returns the number of keys.
std::size_t ReadSectionRecords(
    const InstallPath& file, const std::string& section,
    const std::function<void(const std::string& key, const std::string& value)>& visit);

struct SectionRecord {
    std::string key;
    std::string value;
};

// The writing pattern of every table: writes each record into `section` of `file` with one
// ProfileString, in order. A failed write does not stop the others; true when every write
// succeeded.
bool WriteSectionRecords(const InstallPath& file, const std::string& section,
                         const std::vector<SectionRecord>& records);
