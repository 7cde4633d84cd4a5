#include "app/pages/registering_page.h"

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "register/registration.h"
#include "resources/resource_ids.h"

const CRuntimeClass RegisteringPage::runtimeClass = {"RegisteringPage", &InstallPage::runtimeClass};

RegisteringPage::RegisteringPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_REGISTERING, nextId) {}

int RegisteringPage::DoWork() {
    SetupRun& run = Run();
    InstallPath installDirectory(run.Destinations().GetPath(0));
    InstallPath setupProgram;
    setupProgram.SetToModuleFile();
    RegisterProduct(installDirectory, setupProgram.GetFileName(), run.ProductExe(),
                    run.DisplayName(), run.Log());
    return nextId;
}

InstallPage* CreateRegisteringPage(SetupRun& run, int nextId) {
    return new RegisteringPage(run, nextId);
}
