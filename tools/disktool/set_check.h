// disktool check: verifies a diskette set against its own install profile with the setup's
// readers, the way an install would meet it, without installing anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "disktool/profile_tables.h"
#include "disktool/progress.h"
#include "disktool/set_layout.h"

// Where the diskettes of a set lie on the host: one folder per diskette (a common prefix and the
// two-digit diskette number, as the setup looks for sibling folders), or every diskette in one
// folder (a copy of the set on a hard disk).
class SetFolders {
  public:
    // Finds the profile in `root` (one folder) or in a subfolder whose name ends in 01. False with
    // a message when there is none.
    bool Find(const std::filesystem::path& root, const std::string& profileName,
              std::string* error);

    bool OneFolder() const { return oneFolder_; }
    const std::filesystem::path& Profile() const { return profile_; }
    // The folder of diskette `number`; empty when it is not there.
    std::filesystem::path Folder(int number) const;
    // The diskette folders that are there, by number (one folder: diskette 1 only).
    std::map<int, std::filesystem::path> Existing() const;
    // "DISKnn" (the folder's name), or the folder's name for a one-folder copy.
    std::string Name(int number) const;

  private:
    std::filesystem::path root_;
    std::filesystem::path profile_;
    std::string prefix_;  // folder name without its two digits
    bool oneFolder_ = false;
};

// The entry of `folder` called `name` (a relative name whose components are separated by
// backslashes), found regardless of letter case as the setup's file system would. Empty when none.
std::filesystem::path FindEntry(const std::filesystem::path& folder, const std::string& name);

class SetCheck {
  public:
    SetCheck(const SetFolders& folders, const DiskSpace& space)
        : folders_(folders), space_(space) {}

    // Runs every check, printing one line per problem. Returns the number of problems.
    int Run();

    // What the summary line counts.
    int DisketteCount() const { return static_cast<int>(folders_.Existing().size()); }
    int FileCount() const { return files_; }
    int MemberCount() const { return members_; }
    std::uint64_t ByteCount() const { return bytes_; }

    // The names problems give diskettes (an image's file name) where not the folder's name.
    std::map<int, std::string> shownNames;

  private:
    friend class CheckReader;

    void Problem(const std::string& where, int diskette, const std::string& what);
    std::string Shown(int diskette) const;
    // Progress: the bytes checked so far and `current` more of the member being expanded.
    void ShowProgress(std::uint64_t current);
    void CheckProfileLines();
    bool LoadProfile();
    void CheckDestinations();
    void CheckSourceFile(const SourceFile& file);
    void CheckPlainFile(const SourceFile& file, const std::filesystem::path& path);
    void CheckArchive(const SourceFile& file, const std::filesystem::path& path);
    // Finds `name` on diskette `number`; when it lies on another diskette instead, reports that
    // and returns it; when it is nowhere, reports it missing. `onDiskette` gets where it was.
    std::filesystem::path Locate(const std::string& name, int number, int* onDiskette);
    // Notes a file the install puts into destination `id` under `fileName` (from the archive
    // member `member`, when not empty); reports an unknown destination and a second file of that
    // name in the same directory.
    void Installs(const std::string& where, int diskette, int id, const std::string& fileName,
                  const std::string& member = std::string());
    void CheckTargets();
    void CheckCapacity();

    const SetFolders& folders_;
    DiskSpace space_;
    InstallPath profilePath_;
    ProfileTables tables_;
    bool resolved_ = false;
    bool emptyKeys_ = false;      // lines with an empty key were reported (the readers refuse them)
    bool unreadArchive_ = false;  // an archive could not be read to its end
    std::map<std::string, std::string> placed_;  // directory + name -> the file that put it there
    std::set<std::string> installedNames_;       // lower-cased file names the install puts down
    std::string currentGroup_;                   // the group of the source file being checked
    std::map<std::string, int> groupNames_;      // group + lower-cased name -> first destination
    std::unique_ptr<ProgressBar> progress_;
    int problems_ = 0;
    int files_ = 0;
    int members_ = 0;
    std::uint64_t bytes_ = 0;
};
