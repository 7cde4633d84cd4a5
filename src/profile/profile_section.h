// Walks the keys of one INI section in file order, handing each to a ProfileItem.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "paths/install_path.h"
#include "profile/ini_document.h"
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

using RecordVisitor = std::function<void(const std::string& key, const std::string& value)>;

// The reading pattern of every table: walks `section` of `file` with a ProfileSection and one
// ProfileString, and calls `visit` with each key and its value, in file order. A key without a
// value gives an empty value (never the previous key's). Returns the number of keys.
std::size_t ReadSectionRecords(const InstallPath& file, const std::string& section,
                               const RecordVisitor& visit);

// The text of a profile or log read once, with an index of its sections: a walk of a section
// costs what the section holds, however large the file. It gives what ReadSectionRecords gives
// through the platform: the keys in file order, each with the value of its name's first line
// (unquoted, cut to ProfileString's 254 characters), and the same refusal of a section with a
// line whose key is empty.
class ProfileText {
  public:
    explicit ProfileText(const std::string& text);
    // The file's text; a file that is missing or cannot be read gives an empty profile.
    static std::unique_ptr<ProfileText> Read(const InstallPath& file);

    std::size_t ReadSection(const std::string& section, const RecordVisitor& visit) const;

  private:
    std::vector<IniDocument::Section> sections_;
    std::unordered_map<std::string, std::size_t> index_;  // lower-case name to section
};

// Where a table reads its sections from: a file, key by key through DefaultIniFile(), or a
// ProfileText (not owned; it must outlive the source).
class ProfileSource {
  public:
    ProfileSource(const InstallPath& file) : file_(file) {}   // NOLINT(google-explicit-constructor)
    ProfileSource(const std::string& file) : file_(file) {}   // NOLINT(google-explicit-constructor)
    ProfileSource(const char* file) : file_(file) {}          // NOLINT(google-explicit-constructor)
    ProfileSource(const ProfileText& text) : text_(&text) {}  // NOLINT(google-explicit-constructor)

    std::size_t ReadSection(const std::string& section, const RecordVisitor& visit) const {
        return text_ != nullptr ? text_->ReadSection(section, visit)
                                : ReadSectionRecords(file_, section, visit);
    }

  private:
    InstallPath file_;
    const ProfileText* text_ = nullptr;
};

struct SectionRecord {
    std::string key;
    std::string value;
};

// The writing pattern of every table: writes each record into `section` of `file` with one
// ProfileString, in order. A failed write does not stop the others; true when every write
// succeeded.
bool WriteSectionRecords(const InstallPath& file, const std::string& section,
                         const std::vector<SectionRecord>& records);
