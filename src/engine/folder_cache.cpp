#include "engine/folder_cache.h"

#include <vector>

#include "engine/install_journal.h"
#include "os/os.h"
#include "paths/path_text.h"

namespace {

// Names drawn for a staging folder before the run makes its temporary files in the destination.
constexpr int kStagingNameTries = 8;

// The name in upper case, or false when a byte of it is not ASCII.
bool AsciiUpperCase(const std::string& name, std::string* upper) {
    upper->clear();
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        upper->push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return true;
}

std::string WithoutTrailingSeparator(std::string folder) {
    if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace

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

FolderCache::~FolderCache() {
    // Every member has left its staging folder by now (placed, dropped, or moved beside its
    // destination to wait for the restart): the folders are empty.
    for (const auto& [directory, staging] : staging_)
        if (!staging.empty()) os::RemoveDirectory(WithoutTrailingSeparator(staging).c_str());
}

void FolderCache::Forget(const InstallPath& directory) {
    ensured_.erase(directory.Text());
    auto found = staging_.find(directory.Text());
    if (found == staging_.end()) return;
    if (!found->second.empty())
        os::RemoveDirectory(WithoutTrailingSeparator(found->second).c_str());
    staging_.erase(found);
}

std::string FolderCache::StagingFor(const InstallPath& directory) {
    auto found = staging_.find(directory.Text());
    if (found != staging_.end()) return found->second.empty() ? directory.Text() : found->second;
    std::string made;
    for (int attempt = 0; attempt < kStagingNameTries && made.empty(); ++attempt) {
        InstallPath candidate(directory);
        // A path too long for a further folder keeps its temporary files beside the members.
        if (!candidate.AppendDirectory(RandomHexName(8))) break;
        std::string bare = WithoutTrailingSeparator(candidate.Text());
        // A name that is taken is not the run's: the journal must not hold it, or a rollback
        // would remove someone's (empty) folder.
        os::FileStatus status;
        os::ErrorCode error = 0;
        if (os::GetFileStatus(bare.c_str(), &status, &error)) continue;
        if (journal_ != nullptr) journal_->Write(ChangeKind::folderCreated, candidate.Text());
        if (!os::MakeDirectory(bare.c_str())) break;
        made = candidate.Text();
    }
    staging_.emplace(directory.Text(), made);
    return made.empty() ? directory.Text() : made;
}

FolderCache::Presence FolderCache::Holds(const InstallPath& directory, const std::string& name) {
    std::string key;
    if (!AsciiUpperCase(name, &key)) return Presence::unknown;
    auto found = listings_.find(directory.Text());
    if (found == listings_.end()) {
        Listing listing;
        InstallPath pattern(directory);
        os::FindData entry;
        os::SearchHandle search =
            pattern.SetFileName("*.*") ? os::FindFirst(pattern, &entry) : os::kNoSearch;
        if (search != os::kNoSearch) {
            listing.complete = true;
            do {
                if ((entry.attributes & os::kAttrDirectory) != 0) continue;
                std::string upper;
                if (!AsciiUpperCase(entry.name, &upper)) listing.complete = false;
                listing.names.insert(upper);
            } while (listing.complete && os::FindNext(search, &entry));
            os::FindClose(search);
        }
        if (!listing.complete) listing.names.clear();
        found = listings_.emplace(directory.Text(), std::move(listing)).first;
    }
    if (!found->second.complete) return Presence::unknown;
    return found->second.names.count(key) != 0 ? Presence::present : Presence::absent;
}

void FolderCache::Placed(const InstallPath& directory, const std::string& name) {
    auto found = listings_.find(directory.Text());
    std::string key;
    if (found == listings_.end() || !found->second.complete) return;
    if (AsciiUpperCase(name, &key))
        found->second.names.insert(key);
    else
        found->second = Listing();  // no longer known: asked of the disk from now on
}
