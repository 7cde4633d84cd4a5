/*
 * Builds a full path in the Windows directory, then in the System directory, and runs the first
 * one that names an existing file.
 */
#include "register/system_program.h"

#include <windows.h>

namespace {

std::string InFolder(UINT(WINAPI* folderQuery)(LPSTR, UINT), const char* fileName) {
    char folder[MAX_PATH];
    UINT length = folderQuery(folder, sizeof folder);
    // Zero means the query failed; a length of the buffer size or more means the folder did not
    // fit and the buffer holds no usable path.
    if (length == 0 || length >= sizeof folder) return std::string();
    std::string path(folder, length);
    // A root such as "C:\" already ends in a backslash, while "C:\WINDOWS" needs one.
    if (path.back() != '\\') path += '\\';
    return path + fileName;
}

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::string FindSystemProgram(const char* fileName) {
    for (auto query : {GetWindowsDirectoryA, GetSystemDirectoryA}) {
        std::string path = InFolder(query, fileName);
        if (!path.empty() && IsFile(path)) return path;
    }
    return std::string();
}

bool StartSystemProgram(const char* fileName, unsigned show) {
    std::string path = FindSystemProgram(fileName);
    if (path.empty()) return false;
    if (path.find_first_of(" \t") != std::string::npos) path = "\"" + path + "\"";
    // WinExec returns a value above 31 on success and an error code otherwise.
    return WinExec(path.c_str(), show) > 31;
}
