/*
 * Follows a multi-part archive through numbered sibling folders. The reader does so while it
 * reads, and ArchivePartBytes takes the same kind of walk to add up file sizes; both get the
 * following folder from NextDisketteFolder.
 */
#include "disktool/part_finder.h"

#include "paths/disk_actions.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

std::string NextDisketteFolder(const std::string& directory) {
    std::string dir = directory;
    // Trailing slashes would hide the digits: "\DISK09\" is cut to "\DISK09" and gives "\DISK10".
    while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/'))
        dir.pop_back();
    if (dir.size() <= 2) return std::string();
    unsigned char tens = static_cast<unsigned char>(dir[dir.size() - 2]);
    unsigned char ones = static_cast<unsigned char>(dir[dir.size() - 1]);
    if (!std::isdigit(tens) || !std::isdigit(ones)) return std::string();
    int number = (tens - '0') * 10 + (ones - '0');
    // "DISK99" gives "DISK100", whose last two digits read as 0, so the sequence ends there.
    if (number == 0) return std::string();
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number + 1);
    return dir.substr(0, dir.size() - 2) + digits;
}

std::string AbsoluteHostPath(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    // On an error the path is returned as given.
    return absolute.empty() ? path : absolute.lexically_normal().string();
}

bool DisketteSetReader::FindNextPart(const std::string& name, InstallPath* path) {
    if (MultiFileReader::FindNextPart(name, path)) return true;
    std::string folder = NextDisketteFolder(path_.GetDirectoryWithoutDrive());
    if (folder.empty()) return false;
    *path = path_;
    // `*path` starts as a copy of the current part's path, so the drive stays the same.
    return path->SetDirectoryWithoutDrive(folder) && path->SetFileName(name) && disk::Exists(*path);
}

std::uint64_t ArchivePartBytes(const std::string& firstPart) {
    std::filesystem::path part = AbsoluteHostPath(firstPart);
    std::uint64_t total = 0;
    std::error_code failed;
    for (int count = 0; count < 100 && std::filesystem::is_regular_file(part, failed); ++count) {
        total += std::filesystem::file_size(part, failed);
        std::string name = part.filename().string();
        // The part name counts up in its last character: X.AR1, X.AR2.
        name.back() = static_cast<char>(name.back() + 1);
        std::filesystem::path beside = part.parent_path() / name;
        if (std::filesystem::exists(beside, failed)) {
            part = beside;
            continue;
        }
        std::string folder = NextDisketteFolder(part.parent_path().string());
        if (folder.empty()) break;
        // When this file does not exist, the loop condition ends the walk.
        part = std::filesystem::path(folder) / name;
    }
    return total;
}
