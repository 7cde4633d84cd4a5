// Folders, names and directory search through the Win32 API and the C library.
#include <windows.h>
// The seam's own RemoveDirectory, not the Win32 macro for RemoveDirectoryA.
#undef RemoveDirectory

#include <direct.h>

#include <cerrno>
#include <map>

#include "os/folder_overrides.h"
#include "os/os.h"

namespace os {

namespace {

// MakeDirectory writes this when it fails and a later success does not reset it, so the value
// means something only right after a failed MakeDirectory.
int g_lastErrno = 0;

// The text a folder query wrote into a MAX_PATH buffer, or empty when it failed or did not fit.
std::string QueryResult(const char* buffer, DWORD length) {
    // A length of MAX_PATH or more means the text did not fit: the folder calls then return the
    // size they need, and GetModuleFileNameA returns the buffer size after cutting the name.
    if (length == 0 || length >= MAX_PATH) return std::string();
    return std::string(buffer, length);
}

}  // namespace

std::string CurrentDirectory() {
    char buffer[MAX_PATH];
    return QueryResult(buffer, GetCurrentDirectoryA(MAX_PATH, buffer));
}

std::string WindowsDirectory() {
    std::string folder;
    if (FolderOverride('W', &folder)) return folder;
    char buffer[MAX_PATH];
    return QueryResult(buffer, GetWindowsDirectoryA(buffer, MAX_PATH));
}

std::string SystemDirectory() {
    std::string folder;
    if (FolderOverride('S', &folder)) return folder;
    char buffer[MAX_PATH];
    return QueryResult(buffer, GetSystemDirectoryA(buffer, MAX_PATH));
}

std::string TempDirectory() {
    std::string folder;
    if (FolderOverride('T', &folder)) {
        // GetTempPathA ends its result with a backslash, so an override gets one too.
        // InstallPath::SetToTempDirectory needs it: without it the last folder would be split off
        // as a file name.
        if (folder.back() != '\\') folder += '\\';
        return folder;
    }
    char buffer[MAX_PATH];
    return QueryResult(buffer, GetTempPathA(MAX_PATH, buffer));
}

std::string ModuleFileName() {
    std::string file;
    if (FolderOverride('M', &file)) return file;
    char buffer[MAX_PATH];
    return QueryResult(buffer, GetModuleFileNameA(nullptr, buffer, MAX_PATH));
}

bool FileExists(const char* path) {
    // The attributes answer the existence test without the old OpenFile's 128-character limit.
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ChangeDirectory(const char* path) {
    // This moves the whole process, so every relative path used afterwards starts from the new
    // folder.
    return _chdir(path) == 0;
}

bool MakeDirectory(const char* path) {
    if (_mkdir(path) == 0) return true;
    // errno is copied at once because later C library calls, such as the _chdir in
    // ChangeDirectory, may overwrite it.
    g_lastErrno = errno;
    return false;
}

int LastErrno() {
    return g_lastErrno;
}

bool RemoveDirectory(const char* path) {
    return ::RemoveDirectoryA(path) != 0;
}

bool RemoveFile(const char* path) {
    return DeleteFileA(path) != 0;
}

bool RenameFile(const char* from, const char* to) {
    return MoveFileA(from, to) != 0;
}

bool DeleteAtRestart(const char* path) {
    // A null target together with the delay flag asks the system to delete the file at the next
    // restart.
    return MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

std::vector<std::string> TakeRestartDeletes() {
    // The list is empty here because Windows itself carries out the deletes that DeleteAtRestart
    // registers.
    return {};
}

SearchHandle FindFirst(const char* pattern, FindData* data) {
    WIN32_FIND_DATAA found;
    HANDLE handle = FindFirstFileA(pattern, &found);
    if (handle == INVALID_HANDLE_VALUE) return kNoSearch;
    data->name = found.cFileName;
    data->attributes = found.dwFileAttributes;
    return reinterpret_cast<SearchHandle>(handle);
}

bool FindNext(SearchHandle search, FindData* data) {
    WIN32_FIND_DATAA found;
    // False covers both the end of the entries and an error; the handle stays open either way
    // until FindClose.
    if (!FindNextFileA(reinterpret_cast<HANDLE>(search), &found)) return false;
    data->name = found.cFileName;
    data->attributes = found.dwFileAttributes;
    return true;
}

void FindClose(SearchHandle search) {
    ::FindClose(reinterpret_cast<HANDLE>(search));
}

bool IsLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != 0;
}

}  // namespace os
