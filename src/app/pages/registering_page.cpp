#include "app/pages/registering_page.h"

#include "app/pages/page_factories.h"
#include "app/win32/setup_app.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "register/registration.h"
#include "resources/resource_ids.h"

const CRuntimeClass RegisteringPage::runtimeClass = {"RegisteringPage", &InstallPage::runtimeClass};

RegisteringPage::RegisteringPage(int nextId) : InstallPage(IDD_REGISTERING, nextId) {}

int RegisteringPage::DoWork() {
    SetupApp* app = TheSetupApp();
    InstallPath installDirectory(app->destinationMap->GetPath(0));
    InstallPath setupProgram;
    setupProgram.SetToModuleFile();
    RegisterProduct(installDirectory, setupProgram.GetFileName(), app->productExe,
                    app->displayName);
    return nextId;
}

InstallPage* CreateRegisteringPage(int nextId) {
    return new RegisteringPage(nextId);
}
