#include "profile/file_group.h"

#include "errors/setup_exceptions.h"
#include "profile/profile_item.h"
#include "profile/profile_record.h"
#include "profile/profile_section.h"

bool IsUsableGroupName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

void FileGroupMap::Load(const ProfileSource& profile) {
    profile.ReadSection(kSection, [this](const std::string& key, const std::string& value) {
        std::string subject = "[groups] " + key;
        if (!IsUsableGroupName(key))
            throw new CInstallProfileException(CInstallProfileException::badName, subject);
        // A cut record loses its flags, and the group would silently not be installed.
        if (value.size() >= ProfileString::kValueBufferSize - 2)
            throw new CInstallProfileException(CInstallProfileException::longValue, subject);
        RecordReader record(value, subject);
        auto group = std::make_unique<FileGroup>();
        group->name = key;
        group->firstText = record.Text(0);
        group->secondText = record.Text(1);
        group->type1 = record.Flag(2);
        group->type2 = record.Flag(3);
        group->type3 = record.Flag(4);
        Add(std::move(group));
    });
}

void RequireGroups(const FileGroupMap& groups) {
    if (groups.GetCount() == 0)
        throw new CInstallProfileException(CInstallProfileException::noGroups, "[groups]");
}

bool FileGroupMap::Save(const InstallPath& file) const {
    std::vector<SectionRecord> records;
    for (const auto& group : groups_) {
        records.push_back(
            {group->name,
             FormatRecord("%s|%s|%d|%d|%d", group->firstText.c_str(), group->secondText.c_str(),
                          group->type1 ? 1 : 0, group->type2 ? 1 : 0, group->type3 ? 1 : 0)});
    }
    return WriteSectionRecords(file, kSection, records);
}

// Names are compared with their case. The overwrite takes over `selected` too, so a group loaded
// again goes back to unselected.
FileGroup& FileGroupMap::Add(std::unique_ptr<FileGroup> group) {
    for (auto& existing : groups_) {
        if (existing->name == group->name) {
            // Values are overwritten in place so that pointers to the group stay valid.
            *existing = std::move(*group);
            return *existing;
        }
    }
    // The vector holds pointers, so its growth moves no group and earlier references stay valid.
    groups_.push_back(std::move(group));
    return *groups_.back();
}

FileGroup* FileGroupMap::Find(const std::string& name) const {
    for (const auto& group : groups_)
        if (group->name == name) return group.get();
    return nullptr;
}

// Every group is assigned, so a second call replaces the first selection. With flags 1, 1, 0 a
// group is selected for types 1 and 2, not for 3, and again for 4.
void SelectGroups(FileGroupMap& groups, int installType) {
    for (const auto& group : groups) {
        std::int32_t selected = 0;
        switch (installType) {
            case 1:
                selected = group->type1;
                break;
            case 2:
                selected = group->type2;
                break;
            case 3:
                selected = group->type3;
                break;
            case 4:
                selected = 1;
                break;
            default:
                selected = 0;
                break;
        }
        group->selected = selected;
    }
}
