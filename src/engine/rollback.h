// Undoing an install run from its journal, and letting go of what a completed run kept.
//
// RollBack undoes the entries last first: a file the run made is deleted, a file it moved aside
// goes back to its name, a folder it made is removed when empty, a use count it raised is lowered,
// registry values get back what they held (or go), keys the run made go, and the uninstall log is
// put back as it was (deleted when the run made it). What cannot be
// undone now because a file is in use is left to the next system start, and said so; nothing is
// dropped without a line in the run log.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/install_journal.h"

class RunLog;

// The platform's part of an undo: what the files alone cannot do.
class RollbackServices {
  public:
    virtual ~RollbackServices() = default;

    // One use fewer of a shared file whose count the run raised.
    virtual void LowerSharedUse(const std::string& file) = 0;
    // Arranges for `aside` to be moved back to `original` at the next system start, replacing
    // what is there then; false when the system refuses.
    virtual bool RestoreAtRestart(const std::string& aside, const std::string& original) = 0;
    // Deletes a Program Manager item of a group, and a group with what is left in it; false when
    // the Program Manager cannot be reached or refuses.
    virtual bool DeleteProgramItem(const std::string& group, const std::string& item) = 0;
    virtual bool DeleteProgramGroup(const std::string& group) = 0;
    // Puts a value of a key below HKEY_LOCAL_MACHINE back as `value` holds it, or deletes it when
    // it was not there; true when the registry took it (a value already gone counts).
    virtual bool RestoreRegistryValue(const std::string& key, const RegistryValueRecord& value) = 0;
    // Deletes a key the run made; false when it is there and cannot be deleted.
    virtual bool DeleteRegistryKey(const std::string& key) = 0;
};

struct RollbackResult {
    int undone = 0;              // changes undone now
    bool restartNeeded = false;  // a file waits for the next start to be deleted or restored
    int failed = 0;              // changes that could be neither undone nor left to the restart
};

// Told after each entry how many are left to undo, of how many.
using RollbackProgress = std::function<void(std::size_t left, std::size_t total)>;

// Undoes `entries` in reverse order. `progress` may be empty.
RollbackResult RollBack(const std::vector<JournalEntry>& entries, RollbackServices& services,
                        RunLog& log, const RollbackProgress& progress = {});

// After a completed run: deletes the files moved aside (at the next start when one is in use) and
// the copy of the uninstall log. True when a file was left to the next start.
bool CommitJournal(const std::vector<JournalEntry>& entries, RunLog& log);
