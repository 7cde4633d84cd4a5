// The product's registry entries under HKEY_LOCAL_MACHINE: the App Paths entry of its executable,
// its entry in the system's list of removable programs, and the maker's install-root value.
// Registry failures are not reported to the user: registration never stops an install. Each value
// written or key deleted is told to the run log; a watch, when given, is told of each change before
// it is made.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "paths/install_path.h"
#include "toolkit/run_log.h"

// What a registry value held before the registration wrote it.
struct RegistryPriorValue {
    bool existed = false;
    DWORD type = 0;
    std::string data;
};

// Told of each change the registration makes under HKEY_LOCAL_MACHINE before it makes it, so that
// the change can be undone. A watch that throws stops the change.
class RegistryChangeWatch {
  public:
    virtual ~RegistryChangeWatch() = default;
    // A key that is not there is about to be created (a missing parent is told first).
    virtual void KeyCreating(const std::string& keyPath) = 0;
    // A value is about to be written; `prior` is what it holds now.
    virtual void ValueWriting(const std::string& keyPath, const std::string& name,
                              const RegistryPriorValue& prior) = 0;
};

// The undo of a watched change: the value written back as `prior` holds it (deleted when it was
// not there), and a created key deleted. True when the registry ends as asked.
bool RestoreRegistryValue(const std::string& keyPath, const std::string& name,
                          const RegistryPriorValue& prior);
bool DeleteCreatedKey(const std::string& keyPath);

extern const char kAppPathsKey[];       // ...\App Paths\ (followed by the executable's file name)
extern const char kUninstallKey[];      // ...\Uninstall (followed by "\" and the entry's key name)
extern const char kInstallRootKey[];    // SOFTWARE\Morvek\Velumin
extern const char kInstallRootValue[];  // Root

// App Paths key of `programPath`'s file name: default value = the full path, "Path" = its
// directory.
void RegisterAppPath(const InstallPath& programPath, RunLog& log = RunLog::Discard(),
                     RegistryChangeWatch* watch = nullptr);
void UnregisterAppPath(const InstallPath& programPath, RunLog& log = RunLog::Discard());

// What the list of installed programs shows of the product besides its name, each value written
// only when what it points at is there.
struct UninstallEntryDetails {
    std::string quietCommand;     // "QuietUninstallString": the command with /Q
    std::string displayVersion;   // "DisplayVersion": the program's file version ("" without one)
    std::string installLocation;  // "InstallLocation": the install folder, without its '\'
    std::string displayIcon;      // "DisplayIcon": the installed program ("" when it is not there)
    std::uint32_t sizeKiB = 0;    // "EstimatedSize": KiB the install put on the disk (0: none)
    std::string installDate;      // "InstallDate": YYYYMMDD
};

// The maker's name in the Uninstall entry ("Publisher").
extern const char kPublisher[];

// Uninstall entry `keyName`: "UninstallString" = command (written first), "DisplayName", then
// "Publisher", "NoModify" (1: the list offers no change; a repair is `setup.exe /R`) and each
// detail that is not empty.
void RegisterUninstallEntry(const std::string& command, const std::string& keyName,
                            const std::string& displayName,
                            const UninstallEntryDetails& details = UninstallEntryDetails(),
                            RunLog& log = RunLog::Discard(), RegistryChangeWatch* watch = nullptr);
void UnregisterUninstallEntry(const std::string& keyName, RunLog& log = RunLog::Discard());

// The command the system runs to remove the product: the setup program's path in the install
// directory, in double quotes when it holds a blank, followed by " /U". Empty when the path does
// not fit.
std::string MakeUninstallCommand(const InstallPath& installDirectory,
                                 const std::string& setupFileName);
// The date as the Uninstall entry's "InstallDate" holds it: YYYYMMDD.
std::string MakeInstallDate(int year, int month, int day);
// The install directory without its trailing backslash (C:\APPS\TOOL\ gives C:\APPS\TOOL).
std::string MakeInstallRootText(const InstallPath& installDirectory);
// Writes "Root" under SOFTWARE\Morvek\Velumin; nothing is written when the key cannot be created.
void RegisterInstallRoot(const InstallPath& installDirectory, RunLog& log = RunLog::Discard(),
                         RegistryChangeWatch* watch = nullptr);

// The whole registration of an install run: App Paths of `executableName` in the install directory,
// the Uninstall entry `shortName` (also its display name) that starts `setupFileName` with /U, and
// the install root. Each of the first two is written only when the file it names is there; a
// product without its setup program in the install directory is removed by running the setup
// with /U from its diskettes.
// `details` gives the program's version, the installed size and the date; the entry's quiet
// command, location and icon are made here, the icon only when the executable is there.
void RegisterProduct(const InstallPath& installDirectory, const std::string& setupFileName,
                     const std::string& executableName, const std::string& shortName,
                     const UninstallEntryDetails& details = UninstallEntryDetails(),
                     RunLog& log = RunLog::Discard(), RegistryChangeWatch* watch = nullptr);
