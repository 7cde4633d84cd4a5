/*
 * Gathers the version, size and install date for the product's uninstall entry and has the
 * registry entries written, with a watch that records each reported change in the run's journal.
 * The page's DoWork is a thin wrapper around RegisterInstalledProduct, which can also be called
 * without the page and then may keep an existing install date.
 */
#include "app/pages/registering_page.h"

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "engine/install_journal.h"
#include "engine/win32/version_info.h"
#include "paths/disk_actions.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "register/registration.h"
#include "register/registry_key.h"
#include "resources/resource_ids.h"

const CRuntimeClass RegisteringPage::runtimeClass = {"RegisteringPage", &InstallPage::runtimeClass};

RegisteringPage::RegisteringPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_REGISTERING, nextId) {}

namespace {

// The file version of the installed program, "major.minor.third.fourth"; "" when it has none.
std::string ProgramVersion(const InstallPath& installDirectory, const std::string& programName) {
    InstallPath program(installDirectory);
    VersionInfo info;
    FileVersion version;
    if (!program.SetFileName(programName) || !info.Load(program.Text().c_str()) ||
        !info.GetFileVersion(&version))
        return std::string();
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.third) + "." + std::to_string(version.fourth);
}

// Each key the registration makes and each value it writes, with what the value held, goes into
// the run's journal first, so that a run that does not complete puts the registry back.
class JournaledRegistry : public RegistryChangeWatch {
  public:
    explicit JournaledRegistry(JournalWriter& journal) : journal_(journal) {}

    void KeyCreating(const std::string& keyPath) override {
        journal_.Write(ChangeKind::registryKeyCreated, keyPath);
    }
    void ValueWriting(const std::string& keyPath, const std::string& name,
                      const RegistryPriorValue& prior) override {
        // The record holds the value's state before the write, not the new data; `existed` tells a
        // value that was absent from one that was there.
        RegistryValueRecord value;
        value.name = name;
        value.existed = prior.existed;
        value.type = prior.type;
        value.data = prior.data;
        journal_.Write(ChangeKind::registryValueWritten, keyPath, EncodeRegistryValue(value));
    }

  private:
    JournalWriter& journal_;
};

}  // namespace

int RegisteringPage::DoWork() {
    // False: an install through this page always gets today's date, even over an existing entry.
    RegisterInstalledProduct(Run(), false);
    return nextId;
}

void RegisterInstalledProduct(SetupRun& run, bool keepInstallDate) {
    InstallPath installDirectory(run.Destinations().GetPath(0));
    InstallPath setupProgram;
    disk::SetToModuleFile(setupProgram);
    UninstallEntryDetails details;
    details.displayVersion = ProgramVersion(installDirectory, run.ProductExe());
    details.sizeKiB = run.InstalledKiB();
    // An empty date leaves the entry's own.
    RegistryKey entry;
    std::string date;
    const std::string entryKey = std::string(kUninstallKey) + "\\" + run.DisplayName();
    // Today's date is used unless all four hold: keeping was asked for, the entry opens, it has an
    // InstallDate, and that is not empty. Without keepInstallDate the key is not even opened.
    if (!keepInstallDate || !entry.Open(HKEY_LOCAL_MACHINE, entryKey.c_str(), KEY_READ) ||
        !entry.QueryString("InstallDate", &date) || date.empty()) {
        SYSTEMTIME today = {};
        GetLocalTime(&today);
        details.installDate = MakeInstallDate(today.wYear, today.wMonth, today.wDay);
    }
    // Ends the read access before RegisterProduct starts writing; this is also reached when the
    // key was never opened.
    entry.Close();
    JournaledRegistry journal(run.Journal());
    RegisterProduct(installDirectory, setupProgram.GetFileName(), run.ProductExe(),
                    run.DisplayName(), details, run.Log(), &journal);
}

InstallPage* CreateRegisteringPage(SetupRun& run, int nextId) {
    return new RegisteringPage(run, nextId);
}
