/*
 * Builds one ordered list from the sections of all groups, selected or not. Load passes each group
 * to LoadSection, which parses the records and leaves the position to Insert. Entries point to
 * their group without owning it, so the groups must outlive them; GetProgressTotal looks at the
 * selection when called, so later changes count.
 */
#include "profile/source_file_list.h"

#include "profile/destination_map.h"
#include "profile/profile_record.h"
#include "profile/profile_section.h"

void SourceFileList::Load(const InstallPath& profile, const FileGroupMap& groups) {
    for (const auto& group : groups)
        LoadSection(profile, group->name, group.get());
}

void SourceFileList::LoadSection(const InstallPath& profile, const std::string& section,
                                 const FileGroup* group) {
    ReadSectionRecords(profile, section, [&](const std::string& key, const std::string& value) {
        std::int32_t size = 0;
        std::int16_t kind = 0, memberCount = 0, diskette = 0;
        // These starting values are the defaults, as the getters leave a number alone when its
        // field is missing.
        std::int16_t destinationId = DestinationMap::kNotInstalledId;
        std::string text;
        GetRecordInt(value, 0, &size);
        GetRecordShort(value, 1, &kind);
        GetRecordShort(value, 2, &memberCount);
        GetRecordShort(value, 3, &diskette);
        GetRecordShort(value, 4, &destinationId);
        GetRecordField(value, 5, &text);
        bool continues = diskette < 0;
        // Diskette -3 becomes number 3 with the flag set; widening first lets -32768 become 32768.
        std::int32_t disketteNumber = continues ? -static_cast<std::int32_t>(diskette) : diskette;
        Insert(std::make_unique<SourceFile>(key, kind, size, memberCount, disketteNumber, continues,
                                            destinationId, text, group));
    });
}

void SourceFileList::Insert(std::unique_ptr<SourceFile> file) {
    auto at = files_.begin();
    for (; at != files_.end(); ++at) {
        const SourceFile& e = **at;
        // Equal entries are passed over, which keeps reading order. A file for diskette 1 that
        // does not continue lands before a continuing one of diskette 1.
        if (e.disketteNumber > file->disketteNumber) break;
        if (e.disketteNumber == file->disketteNumber && e.continues && !file->continues) break;
    }
    files_.insert(at, std::move(file));
}

std::uint32_t SourceFileList::GetProgressTotal() const {
    std::uint32_t total = 0;
    for (const auto& file : files_)
        if (file->IsSelected()) total += static_cast<std::uint32_t>(file->size);
    return total;
}
