#include "app/pages/unregistering_page.h"

#include "app/pages/page_factories.h"
#include "app/win32/setup_app.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "register/registration.h"
#include "resources/resource_ids.h"

const CRuntimeClass UnregisteringPage::runtimeClass = {"UnregisteringPage",
                                                       &InstallPage::runtimeClass};

UnregisteringPage::UnregisteringPage(int nextId) : InstallPage(IDD_UNREGISTERING, nextId) {}

int UnregisteringPage::DoWork() {
    SetupApp* app = TheSetupApp();
    // The App Paths key is named by the executable's file name alone, so a log without the main
    // directory still finds it.
    InstallPath program;
    if (const Destination* main = app->destinationMap->Lookup(0)) program = main->GetPath();
    program.SetFileName(app->productExe);
    UnregisterAppPath(program);
    UnregisterUninstallEntry(app->displayName);
    return nextId;
}

InstallPage* CreateUnregisteringPage(int nextId) {
    return new UnregisteringPage(nextId);
}
