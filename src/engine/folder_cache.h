// FolderCache: the destination folders a copy run has ensured, so that each is made (with its
// parents) once per run and not looked at again for every member that goes there. With a journal,
// every folder it is about to make is written into it first.
//
// Each folder also gets a staging folder of the run's own, inside it, where the temporary files of
// its members are made. Under Wine an exclusive create reads the whole folder it creates in, and a
// destination holding thousands of files made every member pay for all of them; the staging folder
// holds one file at a time. A file renamed from it into its destination stays on the same volume,
// so that rename is still atomic. The staging folders are removed when the cache goes.
//
// What a shared folder (the Windows or the System directory, which hold many files) holds is
// learned once, by one listing, for the questions whether a file of a name is there: under Wine
// each such question about a name that is not there reads the whole folder.
#pragma once

#include <map>
#include <set>
#include <string>

#include "paths/disk_actions.h"
#include "paths/install_path.h"

class JournalWriter;

// Writes the folders of `directory` (directory form) that do not exist into the journal, outermost
// first, before they are made.
void JournalFoldersToMake(JournalWriter& journal, const std::string& directory);

class FolderCache {
  public:
    explicit FolderCache(JournalWriter* journal = nullptr) : journal_(journal) {}
    ~FolderCache();
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;

    // EnsureDirectory of the folder with its parents, unless this cache ensured it already.
    // Answers true when the folder was ensured now. Throws as InstallPath::EnsureDirectory.
    bool Ensure(const InstallPath& directory) {
        if (ensured_.count(directory.Text()) != 0) return false;
        if (journal_ != nullptr) JournalFoldersToMake(*journal_, directory.Text());
        disk::EnsureDirectory(directory, true);
        ensured_.insert(directory.Text());
        return true;
    }
    // Takes a folder off the list, so that the next Ensure makes it again, and its staging folder
    // with it.
    void Forget(const InstallPath& directory);
    // The folder (directory form) in which a temporary file for `directory` is made: its staging
    // folder, made (and journaled) on the first call, or `directory` itself when none can be made.
    // Throws CFileException when the journal cannot be written.
    std::string StagingFor(const InstallPath& directory);

    // Whether `directory` holds a file (not a folder) named `name`, letter case aside, by one
    // listing of it made at the first question and kept up with Placed. unknown when the cache
    // cannot tell: the folder could not be listed, or a name outside ASCII is involved (its
    // letter case is the system's to compare). present means it was there when listed.
    enum class Presence { absent, present, unknown };
    Presence Holds(const InstallPath& directory, const std::string& name);
    // The run put a file of that name into `directory` (a listed folder learns it).
    void Placed(const InstallPath& directory, const std::string& name);

  private:
    JournalWriter* journal_;
    std::set<std::string> ensured_;
    std::map<std::string, std::string> staging_;  // destination -> its staging folder, "" for none
    struct Listing {
        bool complete = false;        // listed, with ASCII names only
        std::set<std::string> names;  // upper-case
    };
    std::map<std::string, Listing> listings_;  // by folder (directory form)
};
