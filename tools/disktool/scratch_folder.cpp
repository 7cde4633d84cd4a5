/*
 * Creates a randomly named folder under the system's temporary directory and removes it with its
 * contents on destruction.
 */
#include "disktool/scratch_folder.h"

#include <random>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::random_device seed;
    std::error_code failed;
    // Draws another number while the name is taken.
    do {
        path_ = fs::temp_directory_path(failed) / ("disktool-" + std::to_string(seed()));
    } while (fs::exists(path_, failed));
    fs::create_directories(path_, failed);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Write permission comes first, because Windows refuses to delete read-only files.
    for (auto& item : fs::recursive_directory_iterator(path_, ignored))
        fs::permissions(item.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void ScratchFolder::Clear() const {
    std::error_code ignored;
    fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove(File(), ignored);
}
