#include "engine/folder_cache.h"

#include <vector>

#include "engine/install_journal.h"
#include "os/os.h"

void JournalFoldersToMake(JournalWriter& journal, const std::string& directory) {
    // From the folder up to the first one that exists; the root of a drive always does.
    std::vector<std::string> missing;
    std::string folder = directory;
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) {
        std::string bare = folder.substr(0, folder.size() - 1);
        os::FileStatus status;
        os::ErrorCode error = 0;
        if (os::GetFileStatus(bare.c_str(), &status, &error)) break;
        missing.push_back(folder);
        std::size_t slash = bare.find_last_of("\\/");
        if (slash == std::string::npos) break;
        folder = bare.substr(0, slash + 1);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        journal.Write(ChangeKind::folderCreated, *it);
}
