// Folders that a test has put in place of the system's own (SetFolder), for both implementations.
#include "os/folder_overrides.h"

#include <map>

namespace os {

namespace {

std::map<char, std::string>& FolderOverrides() {
    static std::map<char, std::string> folders;
    return folders;
}

}  // namespace

bool FolderOverride(char which, std::string* folder) {
    auto found = FolderOverrides().find(which);
    if (found == FolderOverrides().end()) return false;
    *folder = found->second;
    return true;
}

void SetFolder(char which, const std::string& programPath) {
    if (programPath.empty())
        FolderOverrides().erase(which);
    else
        FolderOverrides()[which] = programPath;
}

}  // namespace os
