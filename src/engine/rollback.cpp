/*
 * Ends a run in one of two ways. RollBack takes the journal's entries from last to first and hands
 * each to an Undo, which reverses the change and counts the outcome; CommitJournal instead deletes
 * the old copies that the run kept for a rollback. An entry is written before its change, so it
 * does not prove that the change was made: file entries are checked against what is on disk before
 * anything is touched.
 */
#include "engine/rollback.h"

#include <set>

#include "os/os.h"
#include "toolkit/run_log.h"

namespace {

// Deletes a file, clearing its read-only bit when a plain delete fails.
bool DeleteFile(const std::string& path) {
    if (os::RemoveFile(path.c_str())) return true;
    os::ErrorCode error = 0;
    return os::SetReadOnly(path.c_str(), false, &error) && os::RemoveFile(path.c_str());
}

// Holds what must last from one entry to the next: the counts, and the destinations whose rename
// is known to have failed. Entries have to be given last first, or a failure mark would come after
// the entry it belongs to.
class Undo {
  public:
    Undo(RollbackServices& services, RunLog& log) : services_(services), log_(log) {}

    void Entry(const JournalEntry& entry) {
        switch (entry.kind) {
            case ChangeKind::fileCreated:
                // The file is missing here when it was never made or was renamed to its
                // destination; in the second case the filePlaced entry, met earlier on the way
                // back, has dealt with it.
                if (os::FileExists(entry.path.c_str())) DeleteOurs(entry.path);
                break;
            case ChangeKind::filePlaced:
                // The rename happened when the run's file has gone from its own name, the
                // destination is there, and no later entry says the rename failed; otherwise the
                // destination is not the run's.
                if (notPlaced_.erase(entry.path) == 0 && !os::FileExists(entry.other.c_str()) &&
                    os::FileExists(entry.path.c_str()))
                    DeleteOurs(entry.path);
                break;
            case ChangeKind::notPlaced:
                // Take the entries F tmp, A dst to old, P dst from tmp, X dst. Going back, X marks
                // dst, P finds the mark and leaves dst alone, A moves old back if it is there, and
                // F deletes tmp.
                notPlaced_.insert(entry.path);
                break;
            case ChangeKind::movedAside:
                // No file under the aside name means that the move never happened or was already
                // undone; the original is then left alone.
                if (os::FileExists(entry.other.c_str())) Restore(entry.other, entry.path);
                break;
            case ChangeKind::folderCreated:
                // The system removes only an empty folder. One that still holds files stays, and
                // this is not counted as a failure.
                if (os::RemoveDirectory(entry.path.c_str())) {
                    Done("removed folder " + entry.path);
                }
                break;
            case ChangeKind::sharedUseRaised:
                services_.LowerSharedUse(entry.path);
                Done("shared use of " + entry.path + " lowered by one");
                break;
            case ChangeKind::replaceAtRestart:
                // Its replacement is the run's file, deleted by its own entry: the system then
                // finds nothing to put in place.
                log_.Note("rollback: %s is not replaced at restart", entry.path.c_str());
                break;
            case ChangeKind::logSaved:
                if (os::FileExists(entry.other.c_str())) {
                    // The log is removed only once its copy is known to exist, and this frees the
                    // name for the rename.
                    os::RemoveFile(entry.path.c_str());
                    if (os::RenameFile(entry.other.c_str(), entry.path.c_str()))
                        Done("uninstall log " + entry.path + " restored");
                    else
                        Failed("uninstall log " + entry.path + " not restored: its copy stays as " +
                               entry.other);
                }
                break;
            case ChangeKind::itemCreated:
                if (services_.DeleteProgramItem(entry.path, entry.other))
                    Done("program item \"" + entry.other + "\" in group \"" + entry.path +
                         "\" deleted");
                else
                    Failed("program item \"" + entry.other + "\" in group \"" + entry.path +
                           "\" could not be deleted");
                break;
            case ChangeKind::groupCreated:
                if (services_.DeleteProgramGroup(entry.path))
                    Done("program group \"" + entry.path + "\" deleted");
                else
                    Failed("program group \"" + entry.path + "\" could not be deleted");
                break;
            case ChangeKind::registryValueWritten: {
                RegistryValueRecord value;
                const std::string what = "registry HKLM\\" + entry.path + ": ";
                // A field that does not decode leaves the registry untouched, because writing back
                // a guessed value could destroy a good one.
                if (!DecodeRegistryValue(entry.other, &value))
                    Failed(what + "a value the journal does not give whole is left as it is");
                else if (services_.RestoreRegistryValue(entry.path, value))
                    Done(what + ValueName(value) + (value.existed ? " restored" : " deleted"));
                else
                    Failed(what + ValueName(value) + " could not be " +
                           (value.existed ? "restored" : "deleted"));
                break;
            }
            case ChangeKind::registryKeyCreated:
                if (services_.DeleteRegistryKey(entry.path))
                    Done("registry HKLM\\" + entry.path + " deleted");
                else
                    Failed("registry HKLM\\" + entry.path + " could not be deleted");
                break;
            case ChangeKind::logCreated:
                if (os::FileExists(entry.path.c_str()) && DeleteFile(entry.path))
                    Done("uninstall log " + entry.path + " deleted");
                break;
            case ChangeKind::removalBegun:
            case ChangeKind::sharedUseLowered:
                break;  // a removal is completed by the next one, never undone
        }
    }

    // A file put off to the next start sets restartNeeded and counts as neither undone nor failed.
    RollbackResult result;

  private:
    static std::string ValueName(const RegistryValueRecord& value) {
        return value.name.empty() ? "(default)" : value.name;
    }

    // Tries a delete now, then one at the next start, and reports a failure only when the system
    // refuses both.
    void DeleteOurs(const std::string& path) {
        if (DeleteFile(path)) {
            Done("deleted " + path);
        } else if (os::DeleteAtRestart(path.c_str())) {
            result.restartNeeded = true;
            log_.Note("rollback: %s is in use, deleted at restart", path.c_str());
        } else {
            Failed(path + " could not be deleted");
        }
    }

    void Restore(const std::string& aside, const std::string& original) {
        // The rename is tried only when the original name is free. If the run's own file is in use
        // and still holds it, the old copy has to wait for the restart, after the delete already
        // asked for.
        if (!os::FileExists(original.c_str()) && os::RenameFile(aside.c_str(), original.c_str())) {
            Done("restored " + original);
        } else if (services_.RestoreAtRestart(aside, original)) {
            result.restartNeeded = true;
            log_.Note("rollback: %s is in use, restored from %s at restart", original.c_str(),
                      aside.c_str());
        } else {
            Failed(original + " could not be restored: the old file stays as " + aside);
        }
    }

    void Done(const std::string& what) {
        ++result.undone;
        log_.Line("rollback: " + what);
    }
    void Failed(const std::string& what) {
        ++result.failed;
        log_.Line("rollback: " + what);
    }

    RollbackServices& services_;
    RunLog& log_;
    std::set<std::string> notPlaced_;  // destinations whose rename failed (met first, backwards)
};

}  // namespace

// Going backwards, what was put into a folder or registry key later is undone before the folder or
// key itself. An empty journal gives a zero result and no progress call.
RollbackResult RollBack(const std::vector<JournalEntry>& entries, RollbackServices& services,
                        RunLog& log, const RollbackProgress& progress) {
    // A folder that is the process's current directory cannot be removed: the run may have made
    // its last folder current, so the Windows directory, which no run removes, is made current.
    os::ChangeDirectory(os::WindowsDirectory().c_str());
    Undo undo(services, log);
    std::size_t left = entries.size();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        undo.Entry(*entry);
        --left;
        // Called after the entry is dealt with: three entries report 2, 1 and 0 left of 3.
        if (progress) progress(left, entries.size());
    }
    return undo.result;
}

// Returns true when at least one old copy has to wait for a restart to be deleted. A copy that
// cannot be deleted at all is only noted in the log and does not change the result.
bool CommitJournal(const std::vector<JournalEntry>& entries, RunLog& log) {
    bool restart = false;
    for (const JournalEntry& entry : entries) {
        // Only these two kinds name an old copy in their second path. For filePlaced and
        // replaceAtRestart it is the run's own new file, which must not be deleted here.
        if (entry.kind != ChangeKind::movedAside && entry.kind != ChangeKind::logSaved) continue;
        // A copy that is already gone needs nothing more, so a commit can be repeated over the
        // same entries.
        if (!os::FileExists(entry.other.c_str()) || DeleteFile(entry.other)) continue;
        if (os::DeleteAtRestart(entry.other.c_str())) {
            restart = true;
            log.Note("commit: %s is in use, deleted at restart", entry.other.c_str());
        } else {
            log.Note("commit: %s could not be deleted", entry.other.c_str());
        }
    }
    return restart;
}
