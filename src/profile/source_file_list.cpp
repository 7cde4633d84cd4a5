#include "profile/source_file_list.h"

#include "errors/setup_exceptions.h"
#include "profile/destination_map.h"
#include "profile/profile_item.h"
#include "profile/profile_record.h"
#include "profile/profile_section.h"

void SourceFileList::Load(const ProfileSource& profile, const FileGroupMap& groups) {
    for (const auto& group : groups)
        LoadSection(profile, group->name, group.get());
}

void SourceFileList::LoadSection(const ProfileSource& profile, const std::string& section,
                                 const FileGroup* group) {
    profile.ReadSection(section, [&](const std::string& key, const std::string& value) {
        std::string subject = "[" + section + "] " + key;
        // A cut record may lose the destination or the diskette of the file.
        if (value.size() >= ProfileString::kValueBufferSize - 2)
            throw new CInstallProfileException(CInstallProfileException::longValue, subject);
        RecordReader record(value, subject);
        // Sizes and counts are never negative: a size that wrapped would switch off the check
        // that an archive holds what its record says.
        std::int32_t size = record.Number(0, 0, INT32_MAX, 0);
        std::int16_t kind = record.Short(1, 0);
        auto memberCount = static_cast<std::int16_t>(record.Number(2, 0, INT16_MAX, 0));
        std::int16_t diskette = record.Short(3, 0);
        std::int16_t destinationId = record.Short(4, DestinationMap::kNotInstalledId);
        std::string text = record.Text(5);
        bool continues = diskette < 0;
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
