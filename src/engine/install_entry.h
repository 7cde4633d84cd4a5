// InstallEntry: one file the copy installs, a plain file or the member of an archive whose header
// the entry holds. InstallMember expands it into a file with a random name beside its
// destination, decides against an existing copy, puts it in place or drops it, and records it.
//
// No temporary file outlives the member it was made for: a member that fails (or whose read a
// confirmed cancel stops) removes it before the exception goes on, and every decision either
// renames it into place, hands it to the system for a replacement at the next start (and logs it,
// so that a removal before then deletes it), or removes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/archive_entry.h"
#include "engine/installed_files.h"
#include "paths/install_path.h"

class InstallServices;
class JournalWriter;
class DestinationMap;
class FolderCache;
class MultiFileReader;
class TargetMap;
class UninstallLogWriter;

// What the members of one copy run are installed with.
struct InstallContext {
    const DestinationMap& destinations;
    TargetMap* targets;  // may be null: no target learns a path
    InstallServices& services;
    FolderCache& folders;
    UninstallLogWriter& log;
    JournalWriter* journal;  // may be null: the run keeps no journal
};

class InstallEntry : public ArchiveEntry {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // Random names tried for the temporary file before the member is refused.
    static constexpr int kTemporaryNameTries = 1000;

    // Members read from `source`, logged in the section `groupName`.
    InstallEntry(MultiFileReader& source, const std::string& groupName,
                 const InstallContext& context)
        : source_(source), groupName_(groupName), context_(context) {}
    ~InstallEntry() override;

    // Installs the member whose header the entry holds. A member with destination -1 is read
    // past and not installed. Throws what the expansion or the destination throws.
    void InstallMember();
    // What became of the member.
    enum class Decision {
        skipped,           // destination -1: read past, not installed
        installed,         // put in place; no copy was there
        replaced,          // put in place of an older copy
        keptExisting,      // the existing copy is not older: the new file was dropped
        replaceAtRestart,  // the older copy is in use: the system replaces it at the next start
        notPlaced,         // expanded, but it could not be put in place: not installed
    };

    // Both flags back to 0 and the decision to skipped, for the next member.
    void ResetFlags() {
        installed = replaced = 0;
        decision = Decision::skipped;
        outputFailed_ = false;
    }
    // The member failed on the destination side: its folder or temporary file could not be made,
    // or the expanded bytes could not be written to it.
    bool OutputFailed() const { return outputFailed_; }
    // The expansion ends its output here, with the member's time set through the handle. The
    // file of a member of a plain folder stays open, so that it is renamed into place through
    // that handle (no second open by name); any other is closed, and ApplyTimeAndAttributes then
    // finds the time in place and writes only attributes that differ.
    void Close() override;
    // Nothing to write for a file held open that has the member's attributes; otherwise the file
    // is closed and given them by name.
    void ApplyTimeAndAttributes() override;

    // Gives the path a random base name and creates that file exclusively in `file` (so it never
    // opens a file another process made), which it leaves open; tries other names while the names
    // are taken. Throws CFileException: cause directoryFull after `tries` names, or the cause of a
    // failed create. `nextName` gives the path its next name (MakeRandomName unless a test
    // replaces it).
    using NameSource = std::function<void(InstallPath&)>;
    static void CreateTemporaryFile(CFile& file, InstallPath& path, int tries,
                                    const NameSource& nextName);

    // An open for creating the temporary file the entry holds open takes that handle.
    bool Open(const char* fileName, unsigned openFlags, CFileException* error = nullptr) override;

    InstallPath destinationPath;
    InstallPath temporaryPath;
    std::int32_t installed = 0;
    std::int32_t replaced = 0;
    Decision decision = Decision::skipped;
    // Where the member was read from, for its "installed files" record.
    FileOrigin origin;

  private:
    void PrepareDestination();
    // The temporary file's path before its random name: in the staging folder of `directory`,
    // or beside the destination when that path would be too long.
    void StartTemporaryPath(const InstallPath& directory);
    // A destination in the Windows or the System directory: a copy in either counts.
    bool IsSharedDestination() const;
    // The existing copy the new file is compared with, or an empty path. A shared file's copy is
    // looked for in the listings of the system folders; with `onDisk` a listed one is also looked
    // at on the disk.
    InstallPath FindExisting(bool onDisk = true) const;
    // Closes and removes the temporary file of a member that failed.
    void DropTemporaryFile();
    void DecideAndCommit();
    // Renames the new file into place; `placed` is the decision when that works, and the file is
    // dropped when it does not.
    void Commit(Decision placed);
    // The rename of Commit, journaled; false (and the file left as it is) when it fails. A file
    // still open is renamed through its handle, and closed.
    bool TryPlace(Decision placed);
    // Closes the file the expansion left open (FinishWithTime has flushed it).
    void CloseHeldFile();
    // The new file could not be put in place: it is removed and the member is not installed.
    void DropUnplaced();
    // Renames the new file from the staging folder to a free random name beside its destination.
    bool MoveBesideDestination();
    void KeepForRestart(const InstallPath& existing);
    void RecordAndLink();

    MultiFileReader& source_;
    std::string groupName_;
    InstallContext context_;
    bool outputFailed_ = false;
};

// Removes a file, clearing its read-only bit first when a plain removal fails.
bool RemoveFileForcibly(const InstallPath& path);
