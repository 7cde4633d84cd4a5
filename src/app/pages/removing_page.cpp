#include "app/pages/removing_page.h"

#include "app/pages/page_factories.h"
#include "toolkit/win32/pump_messages.h"
#include "app/win32/setup_app.h"
#include "register/shared_dll_count.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/target_map.h"
#include "register/program_items.h"
#include "resources/resource_ids.h"

const CRuntimeClass RemovingPage::runtimeClass = {"RemovingPage", &InstallPage::runtimeClass};

RemovingPage::RemovingPage(int nextId) : InstallPage(IDD_REMOVING, nextId) {}

int RemovingPage::DoWork() {
    SetupApp* app = TheSetupApp();
    Actions actions(*this);
    FileRemoval removal(*app->destinationMap, actions);
    removal.RemoveLoggedFiles(*app->fileGroupMap, *app->logPath);
    RemoveDirectories(*app->destinationMap);
    // A Cancel clicked after the last file (while the items were removed) still gets its answer.
    HandleCancelRequest();
    return nextId;
}

void RemovingPage::ShowRemovalProgress(const InstallPath& path) {
    PumpMessages();
    SetDlgItemTextA(m_hWnd, IDC_REMOVING_PATH, path);
    HandleCancelRequest();
}

void RemovingPage::OnCancel() {
    cancelRequest = true;
}

void RemovingPage::HandleCancelRequest() {
    if (!cancelRequest) return;
    // Once the user has chosen to leave, further clicks ask nothing more.
    if (nextId != kNotInstalledPage && ConfirmExit()) {
        TheSetupApp()->SetAborted();
        nextId = kNotInstalledPage;
    }
    cancelRequest = false;
}

void RemovingPage::Actions::ShowRemovalProgress(const InstallPath& path) {
    page_.ShowRemovalProgress(path);
}

void RemovingPage::Actions::DecrementSharedCount(const InstallPath& path) {
    SharedDllCount count(path.Text());
    count.Decrement();
}

void RemovingPage::Actions::RemoveProgramItems() {
    SetupApp* app = TheSetupApp();
    ProgramItemsRun run;
    run.targets = app->targetMap.get();
    run.groupName = app->programGroup;
    if (const Destination* main = app->destinationMap->Lookup(0))
        run.installDirectory = main->GetPath();
    CWnd* mainWindow = AfxGetMainWnd();
    run.mainWindow = mainWindow != nullptr ? mainWindow->m_hWnd : nullptr;
    run.pump = &PumpMessages;
    ::RemoveProgramItems(run);
}

InstallPage* CreateRemovingPage(int nextId) {
    return new RemovingPage(nextId);
}
