#include "register/registration.h"

#include "register/registry_key.h"
#include "register/registry_value.h"

const char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kInstallRootKey[] = "SOFTWARE\\Morvek\\Velumin";
const char kInstallRootValue[] = "Root";

namespace {

std::string AppPathKey(const InstallPath& programPath) {
    return kAppPathsKey + programPath.GetFileName();
}

std::string UninstallEntryKey(const std::string& keyName) {
    return std::string(kUninstallKey) + "\\" + keyName;
}

bool HoldsBlank(const std::string& text) {
    return text.find_first_of(" \t") != std::string::npos;
}

}  // namespace

void RegisterAppPath(const InstallPath& programPath) {
    // Without a file name the key would be App Paths itself.
    if (programPath.GetFileName().empty()) return;
    HKEY handle = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, AppPathKey(programPath).c_str(), &handle) !=
        ERROR_SUCCESS) {
        return;
    }
    RegistryKey key;
    key.Attach(handle);
    key.SetString("", programPath);
    key.SetString("Path", programPath.GetDirectory().c_str());
}

void UnregisterAppPath(const InstallPath& programPath) {
    if (programPath.GetFileName().empty()) return;
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, AppPathKey(programPath).c_str());
}

void RegisterUninstallEntry(const std::string& command, const std::string& keyName,
                            const std::string& displayName) {
    const std::string keyPath = UninstallEntryKey(keyName);
    // Destroyed in reverse order: "UninstallString" is written before "DisplayName".
    RegistryStringValue display(HKEY_LOCAL_MACHINE, keyPath, "DisplayName", "", true, true);
    display.Set(displayName);
    RegistryStringValue uninstall(HKEY_LOCAL_MACHINE, keyPath, "UninstallString", "", true, true);
    uninstall.Set(command);
}

void UnregisterUninstallEntry(const std::string& keyName) {
    RegistryKey key;
    key.DeleteKey(HKEY_LOCAL_MACHINE, UninstallEntryKey(keyName).c_str());
}

std::string MakeUninstallCommand(const InstallPath& installDirectory,
                                 const std::string& setupFileName) {
    InstallPath setup(installDirectory);
    if (!setup.SetFileName(setupFileName)) return std::string();
    const std::string& path = setup.Text();
    return (HoldsBlank(path) ? "\"" + path + "\"" : path) + " /U";
}

std::string MakeInstallRootText(const InstallPath& installDirectory) {
    std::string root = installDirectory.Text();
    if (!root.empty()) root.pop_back();
    return root;
}

void RegisterInstallRoot(const InstallPath& installDirectory) {
    RegistryKey key;
    if (!key.Create(HKEY_LOCAL_MACHINE, kInstallRootKey, nullptr, KEY_ALL_ACCESS)) return;
    key.SetString(kInstallRootValue, MakeInstallRootText(installDirectory).c_str());
}

void RegisterProduct(const InstallPath& installDirectory, const std::string& setupFileName,
                     const std::string& executableName, const std::string& shortName) {
    // A name that does not fit beside the directory would leave the directory itself in the path;
    // such an entry would name the wrong key, so it is left out.
    // An entry that names a file the install did not put there would point at nothing: the App
    // Paths entry needs the executable, the Uninstall entry the setup program its command starts.
    InstallPath program(installDirectory);
    if (program.SetFileName(executableName) && program.Exists()) RegisterAppPath(program);

    InstallPath setup(installDirectory);
    const std::string command = MakeUninstallCommand(installDirectory, setupFileName);
    if (!command.empty() && setup.SetFileName(setupFileName) && setup.Exists())
        RegisterUninstallEntry(command, shortName, shortName);

    RegisterInstallRoot(installDirectory);
}
