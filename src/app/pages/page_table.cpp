// The page table: which page each id builds. The page that follows comes from the run's sequence.
#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "app/win32/install_page.h"
#include "toolkit/exceptions.h"

namespace {

using PageFunction = InstallPage* (*)(SetupRun& run, int nextId);

struct PageEntry {
    int id;
    PageFunction create;  // null: the page is not built into this program yet
};

const PageEntry kPages[] = {
    {102, &CreateWelcomePage},      {114, &CreateReadSetupInfoPage},
    {1537, &CreateConditionsPage},  {104, &CreateSelectDirectoryPage},
    {106, &CreateSelectGroupPage},  {108, &CreateCopyPage},
    {1549, &CreateRegisteringPage}, {115, &CreateCompletePage},
    {116, &CreateNotInstalledPage}, {1545, &CreateRemoveConfirmPage},
    {1546, &CreateRemovingPage},    {1550, &CreateUnregisteringPage},
    {1547, &CreateRemovedPage},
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
