// The removal procedure: deletes what the uninstall log lists, group by group, then the program
// items, then the destination folders that are left empty. It is portable; the actions that need
// the platform's registry, the Program Manager or a window go through RemovalActions.
//
// Rules:
// - A file logged for the System directory (destination -3) is never deleted: it only loses one
//   shared-library use count. Every other logged file is deleted, whatever its installed flag.
// - A key that is not a plain file name (empty, "." or "..", or holding a separator or a drive
//   colon) did not come from an install and is skipped, so the removal never reaches outside a
//   destination folder. So is an entry whose destination the log does not define or left without
//   a directory; the removal keeps those destinations (UnresolvedDestinations), so that the run
//   says it could not remove their files instead of reporting a removal.
// - A logged file loses its read-only bit before it is deleted. A file the log does not list is
//   never touched.
// - A logged file that is still there after its delete (in use) is left to the system to delete
//   at the next start, and so is each destination folder that holds nothing else than what is
//   left to the system. A missing file is skipped; nothing is reported.
// - The running setup program is never deleted, nor left for the restart: the run needs it to its
//   end, and the removal keeps the setup program's own files.
// - Folders are removed only when empty, the deepest first, so that nested destinations emptied
//   by the removal all go.
// - A file of the log's "installed files" section that no group's section names (the other file
//   of one name installed into two folders) is removed as a group's file is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paths/install_path.h"
#include "remove/removal_journal.h"
#include "paths/path_text.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "toolkit/run_log.h"

class RemovalActions {
  public:
    virtual ~RemovalActions() = default;

    // Called before each logged file is dealt with: lets window messages run, shows the path and
    // handles a pending cancel request.
    virtual void ShowRemovalProgress(const InstallPath& path) = 0;
    // The shared-library use count of a System-directory file (0 when it has none).
    virtual unsigned long SharedCount(const InstallPath& path) = 0;
    // Lowers the shared-library use count of a System-directory file by one (deleted at 0).
    virtual void DecrementSharedCount(const InstallPath& path) = 0;
    // Deletes the program items of the installed targets.
    virtual void RemoveProgramItems() = 0;
};

// The destination id of the System directory, whose files are counted instead of deleted.
constexpr std::int16_t kSharedFilesDestination = DestinationMap::kSystemId;

class FileRemoval {
  public:
    // What the removal does to each file and folder is told to `log`.
    FileRemoval(const DestinationMap& destinations, RemovalActions& actions,
                RunLog& log = RunLog::Discard())
        : destinations_(destinations), actions_(actions), log_(log) {}

    // Every group's files in the order of the table (every group counts, selected or not), each
    // group's in the order of its section (a missing section gives none), then the files of the
    // "installed files" section that no group's section named (the other file of one name
    // installed into two folders), then the program items. Every record is read before the first
    // file goes: a damaged one (a destination beyond 16 bits) throws CInstallProfileException and
    // nothing is deleted.
    void RemoveLoggedFiles(const FileGroupMap& groups, const ProfileSource& log);
    // Each shared-use count is lowered through `journal` (may be null: nothing journaled), so
    // that a removal completing a killed one lowers each count once over both.
    void SetJournal(RemovalJournal* journal) { journal_ = journal; }
    // One logged file: counted down in the System directory, deleted anywhere else.
    void RemoveLoggedFile(const std::string& fileName, std::int16_t destinationId);
    // Removes each destination folder (DirectoriesDeepestFirst) that is empty, and leaves to the
    // restart each one that holds only what is left to the restart; any other folder stays.
    void RemoveDirectories();

    // The files and folders left to the system to delete at its next start, in the order asked.
    const std::vector<InstallPath>& RestartDeletes() const { return restartDeletes_; }
    // True when a restart completes the removal.
    bool NeedsRestart() const { return !restartDeletes_.empty(); }
    // The destinations, in the order met, of logged files that were not removed because the log
    // does not define the destination or gives it no directory.
    const std::vector<std::int16_t>& UnresolvedDestinations() const { return unresolved_; }

  private:
    void DeleteLoggedFile(const InstallPath& path);
    // True when every entry of the folder is left to the restart.
    bool HoldsOnlyRestartDeletes(const InstallPath& folder) const;
    bool DeleteAtRestart(const InstallPath& path);

    const DestinationMap& destinations_;
    RemovalActions& actions_;
    RunLog& log_;
    RemovalJournal* journal_ = nullptr;
    std::vector<InstallPath> restartDeletes_;
    std::vector<std::int16_t> unresolved_;
};

// The folders of the destinations with id 0 or more and a directory, the deepest first (more
// separators first; equal depths keep the table's order).
std::vector<InstallPath> DirectoriesDeepestFirst(const DestinationMap& destinations);
