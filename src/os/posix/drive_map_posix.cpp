// The drive-letter table of the POSIX side: C:\A\B names <host folder of C>/A/B, and both
// separators become '/'. A path without a drive letter keeps its text with '/' separators.
#include <cctype>
#include <map>

#include "os/os.h"

namespace os {

namespace {

std::map<char, std::string>& DriveTable() {
    static std::map<char, std::string> table;
    return table;
}

char DriveKey(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

}  // namespace

void MapDrive(char letter, const std::string& hostDir) {
    std::string dir = hostDir;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    DriveTable()[DriveKey(letter)] = dir;
}

void UnmapAllDrives() {
    DriveTable().clear();
}

std::string ToHostPath(const char* path) {
    std::string text = path ? path : "";
    std::string rest = text;
    std::string host;
    if (text.size() >= 2 && text[1] == ':') {
        auto found = DriveTable().find(DriveKey(text[0]));
        // An unmapped drive names nothing on this host: give a path that cannot exist.
        host =
            found != DriveTable().end() ? found->second : "/nonexistent-drive-" + text.substr(0, 1);
        rest = text.substr(2);
        if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') host += '/';
    }
    // The second byte of a double-byte character may be 0x5C; it is no separator.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(rest[i])) && i + 1 < rest.size())
            ++i;
        else if (rest[i] == '\\')
            rest[i] = '/';
    }
    if (host == "/" && !rest.empty() && rest[0] == '/') return rest;
    return host + rest;
}

std::string FromHostPath(const std::string& hostPath) {
    char bestLetter = 0;
    size_t bestLength = 0;
    for (const auto& [letter, dir] : DriveTable()) {
        bool inside =
            hostPath == dir ||
            (hostPath.compare(0, dir.size(), dir) == 0 &&
             (dir == "/" || (hostPath.size() > dir.size() && hostPath[dir.size()] == '/')));
        if (inside && dir.size() >= bestLength) {
            bestLetter = letter;
            bestLength = dir.size();
        }
    }
    if (!bestLetter) return hostPath;
    std::string rest = hostPath.substr(bestLength == 1 ? 0 : bestLength);
    for (char& c : rest)
        if (c == '/') c = '\\';
    if (rest.empty()) rest = "\\";
    return std::string(1, bestLetter) + ":" + rest;
}

}  // namespace os
