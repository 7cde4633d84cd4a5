#include "remove/file_removal.h"

#include <algorithm>

#include "os/os.h"

#include "engine/uninstall_log.h"
#include "profile/profile_section.h"

namespace {

// The second byte of a double-byte character is never a separator.
std::size_t SeparatorCount(const std::string& path) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (os::IsLeadByte(static_cast<unsigned char>(path[i])))
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            ++count;
    }
    return count;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (os::IsLeadByte(static_cast<unsigned char>(name[i])))
            ++i;
        else if (name[i] == '\\' || name[i] == '/' || name[i] == ':')
            return false;
    }
    return true;
}

void FileRemoval::RemoveLoggedFiles(const FileGroupMap& groups, const InstallPath& logPath) {
    for (const auto& group : groups)
        RemoveGroupFiles(*group, logPath);
    actions_.RemoveProgramItems();
}

void FileRemoval::RemoveGroupFiles(const FileGroup& group, const InstallPath& logPath) {
    ReadSectionRecords(logPath, group.name,
                       [this](const std::string& key, const std::string& value) {
                           RemoveLoggedFile(key, ReadLogRecord(value).destinationId);
                       });
}

void FileRemoval::RemoveLoggedFile(const std::string& fileName, std::int16_t destinationId) {
    if (!IsPlainFileName(fileName)) return;
    const Destination* destination = destinations_.Lookup(destinationId);
    // Without a directory the name would be taken relative to the current directory.
    if (destination == nullptr || !destination->IsResolved()) return;

    InstallPath path(destination->GetPath());
    if (!path.SetFileName(fileName)) return;
    actions_.ShowRemovalProgress(path);
    if (destinationId == kSharedFilesDestination) {
        actions_.DecrementSharedCount(path);
    } else {
        path.Remove();
    }
}

std::vector<InstallPath> DirectoriesDeepestFirst(const DestinationMap& destinations) {
    std::vector<InstallPath> folders;
    for (const auto& destination : destinations)
        if (destination->GetId() >= 0 && destination->IsResolved())
            folders.emplace_back(destination->GetPath());
    std::stable_sort(folders.begin(), folders.end(),
                     [](const InstallPath& a, const InstallPath& b) {
                         return SeparatorCount(a.Text()) > SeparatorCount(b.Text());
                     });
    return folders;
}

void RemoveDirectories(const DestinationMap& destinations) {
    for (const InstallPath& folder : DirectoriesDeepestFirst(destinations))
        folder.RemoveDir();
}
