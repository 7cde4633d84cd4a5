// The running system's part in an install and in its undo. SystemInstallServices: the replace
// decision by version resources and times, the shared-use count in the registry (told to the run
// log), the deletion of a replaced file, and the system's list of files to replace at the next
// start. SystemRollbackServices: the count lowered again, a file restored at the next start, and
// registry values and keys put back.
#pragma once

#include "engine/install_services.h"
#include "engine/rollback.h"

class RunLog;

class SystemInstallServices : public InstallServices {
  public:
    // A repair decides by ShouldReplaceDamaged: the copy there is known to be damaged.
    explicit SystemInstallServices(RunLog& log, bool repairing = false)
        : log_(log), repairing_(repairing) {}

    bool ShouldReplace(const InstallPath& existing, const InstallPath& fresh) override;
    void AddSharedUse(const InstallPath& file) override;
    bool RemoveReplacedFile(const InstallPath& existing) override;
    bool ReplaceAtRestart(const InstallPath& fresh, const InstallPath& existing) override;

  private:
    RunLog& log_;
    bool repairing_;
};

class SystemRollbackServices : public RollbackServices {
  public:
    void LowerSharedUse(const std::string& file) override;
    bool RestoreAtRestart(const std::string& aside, const std::string& original) override;
    bool DeleteProgramItem(const std::string& group, const std::string& item) override;
    bool DeleteProgramGroup(const std::string& group) override;
    bool RestoreRegistryValue(const std::string& key, const RegistryValueRecord& value) override;
    bool DeleteRegistryKey(const std::string& key) override;
};
