/*
 * Writes and removes the product's keys under HKEY_LOCAL_MACHINE and can put back what a write
 * changed. RegisterProduct checks which files are on the disk and passes the work to the App
 * Paths, Uninstall and install-root functions. Each of these reports missing keys to the watch
 * before creating them, and the prior content of a value before writing it, then logs the outcome.
 * RestoreRegistryValue and DeleteCreatedKey take the key paths and prior values the watch was
 * given and reverse the changes.
 */
#include "register/registration.h"

#include <cstdio>

#include "paths/disk_actions.h"
#include "register/registry_key.h"
#include "register/registry_value.h"

// This one ends in a backslash and takes the file name directly; kUninstallKey does not, and
// UninstallEntryKey inserts the separator.
const char kAppPathsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kInstallRootKey[] = "SOFTWARE\\Morvek\\Velumin";
const char kInstallRootValue[] = "Root";
const char kPublisher[] = "Morvek";

namespace {

std::string AppPathKey(const InstallPath& programPath) {
    // Only the file name counts: C:\APPS\TOOL\TOOL.EXE gives the key "...\App Paths\TOOL.EXE",
    // whatever directory the program is in.
    return kAppPathsKey + programPath.GetFileName();
}

std::string UninstallEntryKey(const std::string& keyName) {
    return std::string(kUninstallKey) + "\\" + keyName;
}

bool HoldsBlank(const std::string& text) {
    return text.find_first_of(" \t") != std::string::npos;
}

void LogValue(RunLog& log, const std::string& key, const char* name, const std::string& value,
              bool written) {
    // An empty name is the key's default value. The name is dereferenced, so it must not be null.
    log.Note("registry: HKLM\\%s: %s = \"%s\"%s", key.c_str(), *name ? name : "(default)",
             value.c_str(), written ? "" : " (not written)");
}

bool KeyExists(const std::string& keyPath) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    // Opened only as a probe, so the handle is closed at once.
    RegCloseKey(handle);
    return true;
}

// Tells the watch of each key of `keyPath` that is not there yet, the outermost first: creating the
// key creates them all.
void WatchKey(RegistryChangeWatch* watch, const std::string& keyPath) {
    if (watch == nullptr) return;
    std::size_t end = 0;
    bool missing = false;
    while (end != std::string::npos) {
        // With "SOFTWARE\Morvek\Velumin" the passes cut at 8, at 15 and at the end, giving
        // "SOFTWARE", "SOFTWARE\Morvek" and the whole path. When find returns npos, substr takes
        // everything and the loop ends after that pass.
        end = keyPath.find('\\', end + 1);
        const std::string key = keyPath.substr(0, end);
        // Once one key is missing, the keys below it must be missing too, so they are reported
        // without another probe.
        if (!missing) missing = !KeyExists(key);
        if (missing) watch->KeyCreating(key);
    }
}

// Reads the raw bytes and type of a value so they can be written back later. It must run before
// the write, or it would capture the new content. A missing key or value is still reported, with
// existed false.
void WatchValue(RegistryChangeWatch* watch, const std::string& keyPath, const char* name) {
    if (watch == nullptr) return;
    RegistryPriorValue prior;
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE, &handle) ==
        ERROR_SUCCESS) {
        DWORD size = 0;
        // With no buffer the call only gives the type and the size in bytes, which sizes the
        // buffer for the second call.
        if (RegQueryValueExA(handle, name, nullptr, &prior.type, nullptr, &size) == ERROR_SUCCESS) {
            prior.data.resize(size);
            prior.existed =
                RegQueryValueExA(handle, name, nullptr, &prior.type,
                                 reinterpret_cast<BYTE*>(&prior.data[0]), &size) == ERROR_SUCCESS;
            // The second call may return fewer bytes than the first announced; the data is cut to
            // what was really read.
            prior.data.resize(size);
        }
        RegCloseKey(handle);
    }
    // A failed read can leave a type and a buffer behind; the reset makes sure a prior that did
    // not exist carries neither.
    if (!prior.existed) prior = RegistryPriorValue();
    watch->ValueWriting(keyPath, name, prior);
}

}  // namespace

bool RestoreRegistryValue(const std::string& keyPath, const std::string& name,
                          const RegistryPriorValue& prior) {
    HKEY handle = nullptr;
    if (!prior.existed) {
        // Opened, not created: undoing a write must not bring a key into being. If the key is
        // gone, the value is gone with it and the undo counts as done.
        LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_SET_VALUE, &handle);
        if (opened == ERROR_FILE_NOT_FOUND) return true;
        if (opened != ERROR_SUCCESS) return false;
        LONG deleted = RegDeleteValueA(handle, name.c_str());
        RegCloseKey(handle);
        // A value that is already missing is the state asked for, so it is a success.
        return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
    }
    // Creates the key when it has disappeared since, because the old value needs somewhere to go.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    LONG set = RegSetValueExA(handle, name.c_str(), 0, prior.type,
                              reinterpret_cast<const BYTE*>(prior.data.data()),
                              static_cast<DWORD>(prior.data.size()));
    RegCloseKey(handle);
    return set == ERROR_SUCCESS;
}

// On Windows NT RegDeleteKeyA refuses a key that still has subkeys, so a chain of created keys has
// to be deleted innermost first, the reverse of the order in which KeyCreating reported them.
bool DeleteCreatedKey(const std::string& keyPath) {
    LONG deleted = RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str());
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

void RegisterAppPath(const InstallPath& programPath, RunLog& log, RegistryChangeWatch* watch) {
    // Without a file name the key would be App Paths itself.
    if (programPath.GetFileName().empty()) return;
    const std::string keyPath = AppPathKey(programPath);
    // Must precede RegCreateKeyA, after which no key on the path would be missing any more.
    WatchKey(watch, keyPath);
    HKEY handle = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str(), &handle) != ERROR_SUCCESS) {
        log.Note("registry: HKLM\\%s could not be created", keyPath.c_str());
        return;
    }
    RegistryKey key;
    key.Attach(handle);
    WatchValue(watch, keyPath, "");
    // SetString runs while the arguments are evaluated, so the value is written first and the log
    // line tells the result.
    LogValue(log, keyPath, "", programPath.Text(), key.SetString("", programPath));
    const std::string directory = programPath.GetDirectory();
    WatchValue(watch, keyPath, "Path");
    LogValue(log, keyPath, "Path", directory, key.SetString("Path", directory.c_str()));
}

void UnregisterAppPath(const InstallPath& programPath, RunLog& log) {
    // An empty name would aim the deletion at the App Paths key that all programs share.
    if (programPath.GetFileName().empty()) return;
    const std::string keyPath = AppPathKey(programPath);
    bool deleted = RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str()) == ERROR_SUCCESS;
    log.Note("registry: HKLM\\%s %s", keyPath.c_str(), deleted ? "deleted" : "not there");
}

void RegisterUninstallEntry(const std::string& command, const std::string& keyName,
                            const std::string& displayName, const UninstallEntryDetails& details,
                            RunLog& log, RegistryChangeWatch* watch) {
    const std::string keyPath = UninstallEntryKey(keyName);
    WatchKey(watch, keyPath);
    // Both prior values are reported before the two objects below exist, because those objects do
    // the writing themselves when they are destroyed.
    WatchValue(watch, keyPath, "UninstallString");
    WatchValue(watch, keyPath, "DisplayName");
    // Destroyed in reverse order: "UninstallString" is written before "DisplayName".
    RegistryStringValue display(HKEY_LOCAL_MACHINE, keyPath, "DisplayName", "", true, true);
    display.Set(displayName);
    RegistryStringValue uninstall(HKEY_LOCAL_MACHINE, keyPath, "UninstallString", "", true, true);
    uninstall.Set(command);
    LogValue(log, keyPath, "UninstallString", command, true);
    LogValue(log, keyPath, "DisplayName", displayName, true);

    RegistryKey key;
    if (!key.Create(HKEY_LOCAL_MACHINE, keyPath.c_str(), nullptr, KEY_ALL_ACCESS)) {
        log.Note("registry: HKLM\\%s could not be opened for its details", keyPath.c_str());
        // Leaving here still destroys the two objects above, so the command and the display name
        // are written even when the details cannot be.
        return;
    }
    const struct {
        const char* name;
        // A reference member is enough: the strings in details outlive the loop, and the temporary
        // made for "Publisher" lives as long as the array, since brace initialization binds it
        // directly.
        const std::string& value;
    } texts[] = {
        {"QuietUninstallString", details.quietCommand},
        {"DisplayVersion", details.displayVersion},
        {"Publisher", std::string(kPublisher)},
        {"InstallLocation", details.installLocation},
        {"DisplayIcon", details.displayIcon},
        {"InstallDate", details.installDate},
    };
    for (const auto& text : texts) {
        // An empty detail leaves its value untouched: it is neither watched, written nor logged.
        if (text.value.empty()) continue;
        WatchValue(watch, keyPath, text.name);
        LogValue(log, keyPath, text.name, text.value, key.SetString(text.name, text.value.c_str()));
    }
    const struct {
        const char* name;
        DWORD value;
        bool wanted;
    } numbers[] = {
        {"EstimatedSize", details.sizeKiB, details.sizeKiB != 0},
        {"NoModify", 1, true},
    };
    for (const auto& number : numbers) {
        if (!number.wanted) continue;
        WatchValue(watch, keyPath, number.name);
        LogValue(log, keyPath, number.name, std::to_string(number.value),
                 key.SetDword(number.name, number.value));
    }
}

void UnregisterUninstallEntry(const std::string& keyName, RunLog& log) {
    RegistryKey key;
    const std::string keyPath = UninstallEntryKey(keyName);
    bool deleted = key.DeleteKey(HKEY_LOCAL_MACHINE, keyPath.c_str());
    log.Note("registry: HKLM\\%s %s", keyPath.c_str(), deleted ? "deleted" : "not there");
}

std::string MakeUninstallCommand(const InstallPath& installDirectory,
                                 const std::string& setupFileName) {
    InstallPath setup(installDirectory);
    if (!setup.SetFileName(setupFileName)) return std::string();
    const std::string& path = setup.Text();
    // C:\APPS\TOOL\SETUP.EXE gives C:\APPS\TOOL\SETUP.EXE /U, while a path under C:\My Apps gets
    // quotes around the path alone, with /U outside them. Unquoted, the blank would split the path
    // when the command line is parsed.
    return (HoldsBlank(path) ? "\"" + path + "\"" : path) + " /U";
}

std::string MakeInstallDate(int year, int month, int day) {
    char text[32];
    // Zero padding keeps the width fixed: 2003, 4, 9 gives 20030409.
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

std::string MakeInstallRootText(const InstallPath& installDirectory) {
    std::string root = installDirectory.Text();
    // Drops the last character without looking at it, relying on the directory text to end in a
    // backslash. The empty check is needed because pop_back on an empty string is undefined.
    if (!root.empty()) root.pop_back();
    return root;
}

void RegisterInstallRoot(const InstallPath& installDirectory, RunLog& log,
                         RegistryChangeWatch* watch) {
    WatchKey(watch, kInstallRootKey);
    RegistryKey key;
    if (!key.Create(HKEY_LOCAL_MACHINE, kInstallRootKey, nullptr, KEY_ALL_ACCESS)) {
        log.Note("registry: HKLM\\%s could not be created", kInstallRootKey);
        return;
    }
    const std::string root = MakeInstallRootText(installDirectory);
    WatchValue(watch, kInstallRootKey, kInstallRootValue);
    LogValue(log, kInstallRootKey, kInstallRootValue, root,
             key.SetString(kInstallRootValue, root.c_str()));
}

void RegisterProduct(const InstallPath& installDirectory, const std::string& setupFileName,
                     const std::string& executableName, const std::string& shortName,
                     const UninstallEntryDetails& details, RunLog& log,
                     RegistryChangeWatch* watch) {
    // A name that does not fit beside the directory would leave the directory itself in the path;
    // such an entry would name the wrong key, so it is left out.
    // An entry that names a file the install did not put there would point at nothing: the App
    // Paths entry needs the executable, the Uninstall entry the setup program its command starts.
    InstallPath program(installDirectory);
    // The order matters: the disk is asked only after the name was set, so the directory is never
    // tested in place of the program.
    const bool programThere = program.SetFileName(executableName) && disk::Exists(program);
    if (programThere)
        RegisterAppPath(program, log, watch);
    else
        log.Note("registry: no App Paths entry: %s is not in %s", executableName.c_str(),
                 installDirectory.Text().c_str());

    InstallPath setup(installDirectory);
    const std::string command = MakeUninstallCommand(installDirectory, setupFileName);
    if (!command.empty() && setup.SetFileName(setupFileName) && disk::Exists(setup)) {
        // Worked on as a copy, because the caller's details are const and lack the fields filled
        // in here.
        UninstallEntryDetails entry = details;
        // The switch goes after the finished command, outside any quotes: C:\APPS\TOOL\SETUP.EXE
        // /U /Q.
        entry.quietCommand = command + " /Q";
        entry.installLocation = MakeInstallRootText(installDirectory);
        entry.displayIcon = programThere ? program.Text() : std::string();
        // The version describes the executable. Emptied, it is skipped by RegisterUninstallEntry,
        // as is the empty icon.
        if (!programThere) entry.displayVersion.clear();
        RegisterUninstallEntry(command, shortName, shortName, entry, log, watch);
    } else
        log.Note("registry: no Uninstall entry: %s is not in %s", setupFileName.c_str(),
                 installDirectory.Text().c_str());

    // Does not depend on either file: the install root is written even when both entries above
    // were left out.
    RegisterInstallRoot(installDirectory, log, watch);
}
