/*
 * Undoes an installation in two steps: RemoveLoggedFiles gathers the log's entries and then acts
 * on them one by one, and RemoveDirectories takes the folders this leaves empty. Each entry
 * becomes a full path that is either counted down or deleted. A path that survives its delete goes
 * to DeleteAtRestart, which records it in restartDeletes_. RemoveDirectories has to run
 * afterwards, because it reads that list to tell a folder the restart will empty from one that
 * holds other files.
 */
#include "remove/file_removal.h"

#include <algorithm>
#include <set>
#include <utility>

#include "os/os.h"

#include "engine/installed_files.h"
#include "engine/uninstall_log.h"
#include "paths/disk_actions.h"
#include "profile/name_case.h"

namespace {

// The second byte of a double-byte character is never a separator.
std::size_t SeparatorCount(const std::string& path) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // With 0x83 as a lead byte, the pair 0x83 0x5C is passed over whole, although 0x5C alone
        // is a backslash.
        if (os::IsLeadByte(static_cast<unsigned char>(path[i])))
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            ++count;
    }
    return count;
}

// Paths name the same file when they differ only in letter case.
bool SamePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() && LowerCaseName(a) == LowerCaseName(b);
}

bool IsRunningProgram(const InstallPath& path) {
    InstallPath program;
    // When the program's own path cannot be had the answer is false, and the file is treated like
    // any other.
    return disk::SetToModuleFile(program) && SamePath(program.Text(), path.Text());
}

}  // namespace

void FileRemoval::RemoveLoggedFiles(const FileGroupMap& groups, const ProfileSource& log) {
    struct Entry {
        std::string fileName;
        std::int16_t destinationId;
    };
    std::vector<Entry> entries;
    std::set<std::pair<std::int16_t, std::string>> named;
    for (const auto& group : groups)
        log.ReadSection(group->name, [&](const std::string& key, const std::string& value) {
            std::string subject = "[" + group->name + "] " + key;
            entries.push_back(Entry{key, ReadLogRecord(value, subject).destinationId});
            // The insert's result is ignored here, so a file named by two groups gets two entries
            // and, when shared, two lowerings.
            named.insert({entries.back().destinationId, LowerCaseName(key)});
        });
    // A group's section keys its files by name: of two files of one name in two folders it keeps
    // the last. The "installed files" section keys them by folder too, and names the other.
    log.ReadSection(kInstalledFilesSection, [&](const std::string& key, const std::string& value) {
        InstalledFile file;
        // Only a pair not yet named adds an entry: if a group logged a.dll for destination 0 and
        // this section lists it for 0 and 1, just the one for 1 is added.
        if (ParseInstalledFile(key, value, &file) &&
            named.insert({file.destinationId, LowerCaseName(file.name)}).second)
            entries.push_back(Entry{file.name, file.destinationId});
    });
    for (const Entry& entry : entries)
        RemoveLoggedFile(entry.fileName, entry.destinationId);
    actions_.RemoveProgramItems();
}

void FileRemoval::RemoveLoggedFile(const std::string& fileName, std::int16_t destinationId) {
    if (!IsPlainFileName(fileName)) {
        log_.Note("skipped log entry \"%s\": not a plain file name", fileName.c_str());
        return;
    }
    const Destination* destination = destinations_.Lookup(destinationId);
    // Without a directory the name would be taken relative to the current directory.
    if (destination == nullptr || !destination->IsResolved()) {
        // Each destination is kept once, however many of its files are skipped.
        if (std::find(unresolved_.begin(), unresolved_.end(), destinationId) == unresolved_.end())
            unresolved_.push_back(destinationId);
        log_.Note("skipped log entry %s: destination %d has no folder", fileName.c_str(),
                  static_cast<int>(destinationId));
        return;
    }

    InstallPath path(destination->GetPath());
    if (!path.SetFileName(fileName)) return;
    actions_.ShowRemovalProgress(path);
    if (destinationId == kSharedFilesDestination) {
        // ShouldLower must come before the lowering, since it journals the count found. If the
        // killed removal journaled 3 and the count is now 2, the lowering was made and is skipped;
        // if it is still 3, it is journaled again and made.
        if (journal_ != nullptr &&
            !journal_->ShouldLower(path.Text(), actions_.SharedCount(path))) {
            log_.Note("kept shared file %s: the removal before lowered its SharedDLLs use",
                      path.Text().c_str());
            return;
        }
        actions_.DecrementSharedCount(path);
        log_.Note("kept shared file %s: its SharedDLLs use lowered by one", path.Text().c_str());
    } else {
        DeleteLoggedFile(path);
    }
}

void FileRemoval::DeleteLoggedFile(const InstallPath& path) {
    os::FileStatus status;
    os::ErrorCode error = 0;
    // A folder that bears the logged name is treated as a missing file, so it is not touched here.
    if (!os::GetFileStatus(path, &status, &error) ||
        (status.attributes & os::kAttrDirectory) != 0) {
        log_.Note("skipped %s: not there", path.Text().c_str());
        return;
    }
    // Tested before the read-only bit is cleared, so that the running program keeps its attributes
    // too.
    if (IsRunningProgram(path)) {
        log_.Note("kept %s: the running setup program", path.Text().c_str());
        return;
    }
    const bool readOnly = (status.attributes & os::kAttrReadOnly) != 0;
    if (readOnly) os::SetReadOnly(path, false, &error);
    // A failed delete still counts as done when the file is no longer there.
    if (disk::Remove(path) || !disk::Exists(path)) {
        log_.Note("deleted %s", path.Text().c_str());
        return;
    }
    // Still there: something holds it open. When the system will not delete it either, it stays
    // as it was.
    if (DeleteAtRestart(path)) {
        log_.Note("scheduled for deletion at restart: %s (in use)", path.Text().c_str());
        return;
    }
    log_.Note("kept %s: in use, and the system will not delete it at restart", path.Text().c_str());
    if (readOnly) os::SetReadOnly(path, true, &error);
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

void FileRemoval::RemoveDirectories() {
    // The order also serves the restart: a nested folder is already in restartDeletes_ when its
    // parent's entries are compared with that list.
    for (const InstallPath& folder : DirectoriesDeepestFirst(destinations_)) {
        if (disk::RemoveDir(folder)) {
            log_.Note("removed folder %s", folder.Text().c_str());
            continue;
        }
        // Named without its trailing backslash, as the entries found inside a folder are.
        if (HoldsOnlyRestartDeletes(folder) && DeleteAtRestart(InstallPath(folder.GetDirectory())))
            log_.Note("scheduled for deletion at restart: folder %s", folder.Text().c_str());
        else if (disk::DirectoryExists(folder))
            log_.Note("kept folder %s: not empty", folder.Text().c_str());
    }
}

bool FileRemoval::HoldsOnlyRestartDeletes(const InstallPath& folder) const {
    InstallPath pattern(folder);
    if (!pattern.SetFileName("*.*")) return false;
    os::FindData entry;
    os::SearchHandle search = os::FindFirst(pattern, &entry);
    if (search == os::kNoSearch) return false;  // gone, or not to be read
    // Starting from true, a folder without entries also passes, so an empty one that could not be
    // removed is left to the restart.
    bool onlyLeftOvers = true;
    do {
        // In a do-while, continue goes to the condition, so the search still advances past these
        // two names.
        if (entry.name == "." || entry.name == "..") continue;
        InstallPath inside(folder);
        onlyLeftOvers = inside.SetFileName(entry.name) &&
                        std::any_of(restartDeletes_.begin(), restartDeletes_.end(),
                                    [&inside](const InstallPath& left) {
                                        return SamePath(left.Text(), inside.Text());
                                    });
    } while (onlyLeftOvers && os::FindNext(search, &entry));
    os::FindClose(search);
    return onlyLeftOvers;
}

bool FileRemoval::DeleteAtRestart(const InstallPath& path) {
    // Recorded only once the system has accepted the request; otherwise a folder could be
    // scheduled although a file in it will stay.
    if (!os::DeleteAtRestart(path)) return false;
    restartDeletes_.push_back(path);
    return true;
}
