#include "paths/disk_actions.h"

#include <utility>

#include "os/os.h"
#include "paths/path_text.h"
#include "toolkit/exceptions.h"

namespace disk {

// ---- Starting points --------------------------------------------------------------------------

namespace {

// Empties the path and gives it the directory form of `folder`; false (and an empty path) when the
// folder is unknown or too long.
bool SetToFolder(InstallPath& path, const std::string& folder) {
    path.Empty();
    return !folder.empty() && path.SetDirectory(folder);
}

// Empties the path and takes `file` as it is; false (and an empty path) when it is unknown or too
// long.
bool SetToFile(InstallPath& path, const std::string& file) {
    path.Empty();
    if (file.empty() || file.size() > InstallPath::kMaxPathLength) return false;
    path = file;
    return true;
}

// The folder of `file` in directory form; false (and an empty path) when there is none.
bool SetToFolderOfFile(InstallPath& path, const std::string& file) {
    if (!SetToFile(path, file)) return false;
    if (path.SetFileName("")) return true;
    path.Empty();
    return false;
}

}  // namespace

bool SetToCurrentDirectory(InstallPath& path) {
    return SetToFolder(path, os::CurrentDirectory());
}

bool SetToWindowsDirectory(InstallPath& path) {
    return SetToFolder(path, os::WindowsDirectory());
}

bool SetToSystemDirectory(InstallPath& path) {
    return SetToFolder(path, os::SystemDirectory());
}

bool SetToTempDirectory(InstallPath& path) {
    // The system gives this folder with its trailing separator already.
    return SetToFolderOfFile(path, os::TempDirectory());
}

bool SetToModuleFile(InstallPath& path) {
    return SetToFile(path, os::ModuleFileName());
}

bool SetToModuleDirectory(InstallPath& path) {
    return SetToFolderOfFile(path, os::ModuleFileName());
}

InstallPath StartingFolder(PathKind kind) {
    InstallPath path;
    switch (kind) {
        case PathKind::CurrentDirectory:
            SetToCurrentDirectory(path);
            break;
        case PathKind::WindowsDirectory:
            SetToWindowsDirectory(path);
            break;
        case PathKind::SystemDirectory:
            SetToSystemDirectory(path);
            break;
        case PathKind::ModuleDirectory:
            SetToModuleDirectory(path);
            break;
        case PathKind::TempDirectory:
            SetToTempDirectory(path);
            break;
    }
    return path;
}

// ---- Queries ----------------------------------------------------------------------------------

bool Exists(const InstallPath& path) {
    return !HasWildcards(path.Text()) && os::FileExists(path);
}

bool DirectoryExists(const InstallPath& path) {
    std::string directory = path.GetDirectory();
    if (directory.empty()) return false;
    os::FileStatus status;
    os::ErrorCode error = 0;
    return os::GetFileStatus(directory.c_str(), &status, &error) &&
           (status.attributes & os::kAttrDirectory) != 0;
}

bool EnterDirectory(const InstallPath& path) {
    std::string directory = path.GetDirectory();
    return !directory.empty() && os::ChangeDirectory(directory.c_str());
}

std::int32_t GetModifiedTime(const InstallPath& path) {
    if (HasWildcards(path.Text())) return 0;
    return os::StatModifiedTime(path);
}

bool HasSubdirectory(const InstallPath& path) {
    InstallPath pattern(path);
    return pattern.SetFileName("*.*") && FindFirst(pattern, kDirectoryAttribute);
}

bool AttributesMatch(std::uint32_t mask, std::uint32_t attributes) {
    if (mask == 0) return (attributes & kDirectoryAttribute) == 0;
    return (mask & attributes) != 0 &&
           (mask & kDirectoryAttribute) == (attributes & kDirectoryAttribute);
}

bool FindFirst(InstallPath& pattern, std::uint32_t mask) {
    os::FindData entry;
    os::SearchHandle search = os::FindFirst(pattern, &entry);
    if (search == os::kNoSearch) return false;
    bool wantDirectories = (mask & kDirectoryAttribute) != 0;
    bool found = false;
    do {
        if (!AttributesMatch(mask, entry.attributes)) continue;
        if (wantDirectories && (entry.name.empty() || entry.name[0] == '.')) continue;
        std::string base = pattern.Text();
        if (wantDirectories) StripTrailingBackslash(base);
        InstallPath candidate(base);
        if (!candidate.SetFileName(entry.name)) continue;
        std::string text = candidate.Text();
        if (wantDirectories) text += '\\';
        // An entry whose full path would be too long cannot be named; the search goes on.
        if (text.size() > InstallPath::kMaxPathLength) continue;
        pattern = std::move(text);
        found = true;
    } while (!found && os::FindNext(search, &entry));
    os::FindClose(search);
    return found;
}

// ---- Actions ----------------------------------------------------------------------------------

bool Remove(const InstallPath& path) {
    return os::RemoveFile(path);
}

bool Rename(const InstallPath& path, const std::string& newPath) {
    return os::RenameFile(path, newPath.c_str());
}

bool RemoveDir(const InstallPath& path) {
    std::string directory = path.GetDirectory();
    return !directory.empty() && os::RemoveDirectory(directory.c_str());
}

bool MakeDirectory(const InstallPath& path, bool withParents) {
    std::string target = WithBackslashes(path.Text());
    StripTrailingBackslash(target);
    if (os::MakeDirectory(target.c_str())) return true;
    // For a folder named without its trailing backslash this tests the folder above it: a level
    // whose parent is there counts as made, and the last attempt on the full path decides.
    if (DirectoryExists(path)) return true;
    if (!withParents) return false;
    std::size_t last = FindLastChar(target, '\\');
    if (last == std::string::npos) return false;
    if (!MakeDirectory(InstallPath(target.substr(0, last)), true)) return false;
    return MakeDirectory(path, false);
}

void EnsureDirectory(const InstallPath& path, bool withParents) {
    if (!MakeDirectory(path, withParents)) CFileException::ThrowErrno(os::LastErrno());
}

bool MakeRandomName(InstallPath& path, bool mustNotExist, int tries) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!path.SetBaseName(RandomHexName(8))) return false;
        if (!mustNotExist || !Exists(path)) return true;
    }
    return false;
}

}  // namespace disk
