#include "app/win32/system_services.h"

#include <windows.h>

#include "engine/win32/replace_decision.h"
#include "paths/disk_actions.h"
#include "register/program_manager.h"
#include "register/registration.h"
#include "register/shared_dll_count.h"
#include "toolkit/run_log.h"

bool SystemInstallServices::ShouldReplace(const InstallPath& existing, const InstallPath& fresh) {
    return repairing_ ? ::ShouldReplaceDamaged(existing, fresh) : ::ShouldReplace(existing, fresh);
}

void SystemInstallServices::AddSharedUse(const InstallPath& file) {
    SharedDllCount count(file.Text());
    count.Increment();
    log_.Note("registry: SharedDLLs %s raised by one", file.Text().c_str());
}

bool SystemInstallServices::RemoveReplacedFile(const InstallPath& existing) {
    return disk::Remove(existing);
}

bool SystemInstallServices::ReplaceAtRestart(const InstallPath& fresh,
                                             const InstallPath& existing) {
    return MoveFileExA(fresh, existing, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) !=
           FALSE;
}

void SystemRollbackServices::LowerSharedUse(const std::string& file) {
    SharedDllCount count(file);
    count.Decrement();
}

bool SystemRollbackServices::RestoreAtRestart(const std::string& aside,
                                              const std::string& original) {
    return MoveFileExA(aside.c_str(), original.c_str(),
                       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool SystemRollbackServices::DeleteProgramItem(const std::string& group, const std::string& item) {
    ProgramManager programManager;
    // An item command goes to the current group: nothing is sent unless it is the run's.
    bool deleted = programManager.CreateGroup(group, nullptr) && programManager.DeleteItem(item);
    programManager.Disconnect();
    return deleted;
}

bool SystemRollbackServices::DeleteProgramGroup(const std::string& group) {
    ProgramManager programManager;
    bool deleted = programManager.DeleteGroup(group);
    programManager.Disconnect();
    return deleted;
}

bool SystemRollbackServices::RestoreRegistryValue(const std::string& key,
                                                  const RegistryValueRecord& value) {
    RegistryPriorValue prior;
    prior.existed = value.existed;
    prior.type = value.type;
    prior.data = value.data;
    return ::RestoreRegistryValue(key, value.name, prior);
}

bool SystemRollbackServices::DeleteRegistryKey(const std::string& key) {
    return DeleteCreatedKey(key);
}
