/*
 * Keeps a file's use count as a registry value loaded at construction and settled at destruction;
 * changes in between touch only the cached number.
 */
#include "register/shared_dll_count.h"

const char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

SharedDllCount::SharedDllCount(const std::string& filePath)
    : RegistryDwordValue(HKEY_LOCAL_MACHINE, kSharedDllsKey, filePath, 0, true, true) {}

SharedDllCount::~SharedDllCount() {
    // The count is written here, not by the base's save on destroy.
    writeOnDestroy_ = false;
    if (value_ != 0) {
        Save();
    } else if (IsOpen()) {
        // Without an open key nothing is deleted, and none is created just for that.
        DeleteValue(ValueName().c_str());
    }
    Close();
}

unsigned long SharedUseCount(const std::string& filePath) {
    RegistryDwordValue count(HKEY_LOCAL_MACHINE, kSharedDllsKey, filePath, 0, true, false);
    return count.Value();
}
