#include "profile/profile_section.h"

#include <cstring>

#include "errors/setup_exceptions.h"
#include "profile/ini_file.h"

bool ProfileSection::First(ProfileItem& item) {
    Release();
    IniFile& ini = DefaultIniFile();
    std::size_t size = kFirstKeyListSize;
    for (;;) {
        keyList_.reset(new char[size]);
        keyListSize_ = size;
        // A null key asks for the names of the keys, each ended by a zero, with one more zero
        // after the last.
        std::size_t got = ini.GetString(section_.c_str(), nullptr, "", keyList_.get(), size, file_);
        // A result of size - 2 is the platform's sign that the list was cut.
        if (got < size - 2) break;
        // With 256 bytes a result of 254 counts as cut, so 512 is tried next.
        size *= 2;
    }
    // A line whose key is empty ends the platform's key list early, so the keys after it would
    // be lost without a sign: such a section is refused as damaged.
    const char kAbsent[] = "\x01";
    // Getting the default back means no such line was found; another result, even an empty one,
    // counts as damage.
    if (ReadIniString(ini, file_, section_.c_str(), "", kAbsent, 4) != kAbsent) {
        Release();
        throw new CInstallProfileException(CInstallProfileException::emptyKey,
                                           "[" + section_ + "]");
    }
    cursor_ = keyList_.get();
    if (*cursor_ == '\0') {
        Release();
        return false;
    }
    Fill(item);
    return true;
}

bool ProfileSection::Next(ProfileItem& item) {
    if (!cursor_) return false;
    if (*cursor_ == '\0') {
        Release();
        return false;
    }
    Fill(item);
    return true;
}

void ProfileSection::Fill(ProfileItem& item) {
    item.section = section_;
    item.file = file_;
    item.key = cursor_;
    // For "ab\0c\0\0" the cursor goes from 0 to 3 to 5, where an empty name ends the walk.
    cursor_ += std::strlen(cursor_) + 1;
}

void ProfileSection::Release() {
    keyList_.reset();
    cursor_ = nullptr;
}

std::size_t ReadSectionRecords(const InstallPath& file, const std::string& section,
                               const RecordVisitor& visit) {
    ProfileSection reader(section);
    reader.SetFile(file);
    ProfileString item;
    std::size_t count = 0;
    for (bool more = reader.First(item); more; more = reader.Next(item)) {
        item.value.clear();
        item.Read();
        visit(item.key, item.GetValue());
        ++count;
    }
    return count;
}

ProfileText::ProfileText(const std::string& text) : sections_(IniDocument(text).Sections()) {
    for (std::size_t i = 0; i < sections_.size(); ++i)
        index_.emplace(IniNameKey(sections_[i].name), i);
}

std::unique_ptr<ProfileText> ProfileText::Read(const InstallPath& file) {
    std::string text;
    ReadIniFileText(file, &text);
    return std::make_unique<ProfileText>(text);
}

std::size_t ProfileText::ReadSection(const std::string& section, const RecordVisitor& visit) const {
    auto found = index_.find(IniNameKey(TrimIniBlanks(section)));
    if (found == index_.end()) return 0;
    const IniDocument::Section& lines = sections_[found->second];
    if (lines.emptyKey)
        throw new CInstallProfileException(CInstallProfileException::emptyKey, "[" + section + "]");
    // Of lines of one name the first gives the value, with or without one of its own.
    std::unordered_map<std::string, const IniDocument::KeyLine*> first;
    for (const IniDocument::KeyLine& line : lines.keys)
        first.emplace(IniNameKey(line.name), &line);
    const std::size_t longest = ProfileString::kValueBufferSize - 2;
    std::size_t count = 0;
    for (const IniDocument::KeyLine& line : lines.keys) {
        if (!line.hasValue) continue;
        const IniDocument::KeyLine& named = *first[IniNameKey(line.name)];
        std::string value = named.hasValue ? UnquoteIniValue(named.value) : std::string();
        if (value.size() > longest) value.resize(longest);
        visit(line.name, value);
        ++count;
    }
    return count;
}

bool WriteSectionRecords(const InstallPath& file, const std::string& section,
                         const std::vector<SectionRecord>& records) {
    bool allWritten = true;
    ProfileString item;
    item.file = file;
    item.section = section;
    for (const SectionRecord& record : records) {
        item.key = record.key;
        item.value = record.value;
        if (!item.Write()) allWritten = false;
    }
    return allWritten;
}
