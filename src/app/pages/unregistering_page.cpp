#include "app/pages/unregistering_page.h"

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "paths/install_path.h"
#include "register/registration.h"
#include "resources/resource_ids.h"

const CRuntimeClass UnregisteringPage::runtimeClass = {"UnregisteringPage",
                                                       &InstallPage::runtimeClass};

UnregisteringPage::UnregisteringPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_UNREGISTERING, nextId) {}

int UnregisteringPage::DoWork() {
    SetupRun& run = Run();
    // The App Paths key is named by the executable's file name alone, so a log without the main
    // directory still finds it.
    InstallPath program = run.InstallDirectory();
    program.SetFileName(run.ProductExe());
    UnregisterAppPath(program, run.Log());
    UnregisterUninstallEntry(run.DisplayName(), run.Log());
    return nextId;
}

InstallPage* CreateUnregisteringPage(SetupRun& run, int nextId) {
    return new UnregisteringPage(run, nextId);
}
