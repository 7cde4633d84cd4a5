// FolderCache: the destination folders a copy run has ensured, so that each is made (with its
// parents) once per run and not looked at again for every member that goes there. With a journal,
// every folder it is about to make is written into it first.
#pragma once

#include <set>
#include <string>

#include "paths/install_path.h"

class JournalWriter;

// Writes the folders of `directory` (directory form) that do not exist into the journal, outermost
// first, before they are made.
void JournalFoldersToMake(JournalWriter& journal, const std::string& directory);

class FolderCache {
  public:
    explicit FolderCache(JournalWriter* journal = nullptr) : journal_(journal) {}

    // EnsureDirectory of the folder with its parents, unless this cache ensured it already.
    // Answers true when the folder was ensured now. Throws as InstallPath::EnsureDirectory.
    bool Ensure(const InstallPath& directory) {
        if (ensured_.count(directory.Text()) != 0) return false;
        if (journal_ != nullptr) JournalFoldersToMake(*journal_, directory.Text());
        directory.EnsureDirectory(true);
        ensured_.insert(directory.Text());
        return true;
    }
    // Takes a folder off the list, so that the next Ensure makes it again.
    void Forget(const InstallPath& directory) { ensured_.erase(directory.Text()); }

  private:
    JournalWriter* journal_;
    std::set<std::string> ensured_;
};
