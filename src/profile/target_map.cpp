#include "profile/target_map.h"

#include "errors/setup_exceptions.h"
#include "os/os.h"
#include "paths/path_text.h"
#include "profile/name_case.h"
#include "profile/profile_record.h"
#include "profile/profile_section.h"

const CRuntimeClass Target::runtimeClass = {"Target", &CObject::runtimeClass};

bool IsUsableItemName(const std::string& name) {
    if (name.empty()) return true;
    if (name.size() > kMaxItemNameLength || IsDeviceName(name)) return false;
    if (name.find_first_not_of(". ") == std::string::npos) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto byte = static_cast<unsigned char>(name[i]);
        if (os::IsLeadByte(byte)) {
            ++i;  // the second byte of a double-byte character is never a separator
        } else if (byte < 0x20 || byte == 0x7f || name[i] == '\\' || name[i] == '/' ||
                   name[i] == ':') {
            return false;
        }
    }
    return true;
}

void TargetMap::Load(const ProfileSource& profile) {
    profile.ReadSection(kSection, [this](const std::string& key, const std::string& value) {
        RecordReader record(value, "[targets] " + key);
        auto target = std::make_unique<Target>();
        target->name = key;
        target->iconIndex = record.Short(0, target->iconIndex);
        target->hotKey = record.Short(1, target->hotKey);
        target->minimized = record.Flag(2);
        target->itemTitle = record.Text(3);
        if (!IsUsableItemName(target->itemTitle))
            throw new CInstallProfileException(CInstallProfileException::badName,
                                               "[targets] " + key + ": " + target->itemTitle);
        target->arguments = record.Text(4);
        target->iconFile = record.Text(5);
        target->programPath = record.Text(6);
        Add(std::move(target));
    });
}

bool TargetMap::Save(const InstallPath& file) const {
    std::vector<SectionRecord> records;
    for (const Entry& entry : entries_) {
        const Target& t = *entry.target;
        if (t.programPath.IsEmpty()) continue;
        // The path needs its explicit cast, because a variadic call would not convert the object
        // to text by itself.
        records.push_back(
            {entry.key, FormatRecord("%d|%d|%d|%s|%s|%s|%s", t.iconIndex, t.hotKey,
                                     t.minimized ? 1 : 0, t.itemTitle.c_str(), t.arguments.c_str(),
                                     t.iconFile.c_str(), static_cast<const char*>(t.programPath))});
    }
    return WriteSectionRecords(file, kSection, records);
}

Target& TargetMap::Add(std::unique_ptr<Target> target) {
    std::string key = LowerCaseName(target->name);
    for (Entry& entry : entries_) {
        if (entry.key == key) {
            // Values are overwritten in place so that pointers to the target stay valid.
            *entry.target = *target;
            // The object passed in is destroyed on return, so callers must go on with the returned
            // reference.
            return *entry.target;
        }
    }
    // Targets live on the heap, so growth of the vector does not move them.
    entries_.push_back(Entry{key, std::move(target)});
    return *entries_.back().target;
}

Target* TargetMap::Find(const std::string& fileName) const {
    std::string key = LowerCaseName(fileName);
    for (const Entry& entry : entries_)
        if (entry.key == key) return entry.target.get();
    return nullptr;
}
