// JournaledServices: install services that write each change into the run's journal before it is
// made, and keep a replaced file instead of deleting it: the existing copy is moved aside, by a
// rename to a name of its own in its folder, until the run commits (which deletes it) or rolls
// back (which moves it back).
#pragma once

#include "engine/install_journal.h"
#include "engine/install_services.h"

class JournaledServices : public InstallServices {
  public:
    JournaledServices(InstallServices& system, JournalWriter& journal)
        : system_(system), journal_(journal) {}

    bool ShouldReplace(const InstallPath& existing, const InstallPath& fresh) override {
        return system_.ShouldReplace(existing, fresh);
    }
    void AddSharedUse(const InstallPath& file) override;
    // Moves the existing copy aside; false when it cannot be renamed (in use, protected).
    bool RemoveReplacedFile(const InstallPath& existing) override;
    bool ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) override;

    // Random names tried for a moved-aside file before the replacement is left to the restart.
    static constexpr int kAsideNameTries = 1000;

  private:
    InstallServices& system_;
    JournalWriter& journal_;
};

// Journals the uninstall log before a run adds to it: a copy of it as it is (the log is small), or
// that there was none. Throws CFileException when the copy or the journal cannot be written.
void JournalUninstallLog(JournalWriter& journal, const InstallPath& logPath);
