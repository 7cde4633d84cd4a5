// The page table: which page each id builds. The page that follows comes from the run's sequence.
#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "app/win32/install_page.h"
#include "resources/resource_ids.h"
#include "toolkit/exceptions.h"

namespace {

using PageFunction = InstallPage* (*)(SetupRun& run, int nextId);

struct PageEntry {
    int id;
    PageFunction create;  // null: the page is not built into this program yet
};

const PageEntry kPages[] = {
    {IDD_WELCOME, &CreateWelcomePage},
    {IDD_READ_SETUP_INFO, &CreateReadSetupInfoPage},
    {IDD_CONDITIONS, &CreateConditionsPage},
    {IDD_SELECT_DIRECTORY, &CreateSelectDirectoryPage},
    {IDD_SELECT_GROUP, &CreateSelectGroupPage},
    {IDD_COPY, &CreateCopyPage},
    {IDD_REGISTERING, &CreateRegisteringPage},
    {IDD_COMPLETE, &CreateCompletePage},
    {IDD_NOT_INSTALLED, &CreateNotInstalledPage},
    {IDD_REMOVE_CONFIRM, &CreateRemoveConfirmPage},
    {IDD_REMOVING, &CreateRemovingPage},
    {IDD_UNREGISTERING, &CreateUnregisteringPage},
    {IDD_REMOVED, &CreateRemovedPage},
    {IDD_VERIFY, &CreateVerifyPage},
    {IDD_REPAIR, &CreateRepairPage},
};

}  // namespace

InstallPage* CreatePage(SetupRun& run, int id) {
    int nextId = run.Pages().NextId(id);
    if (nextId == PageSequence::kNoPage) AfxThrowResourceException();
    for (const PageEntry& entry : kPages) {
        if (entry.id != id) continue;
        if (entry.create == nullptr) AfxThrowNotSupportedException();
        return entry.create(run, nextId);
    }
    AfxThrowResourceException();
}
