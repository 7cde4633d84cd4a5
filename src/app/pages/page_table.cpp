// The page table: which page each id builds and the id that follows it.
#include "app/win32/install_page.h"
#include "app/pages/page_factories.h"
#include "app/win32/setup_app.h"
#include "toolkit/exceptions.h"

namespace {

using PageFunction = InstallPage* (*)(int nextId);

struct PageEntry {
    int id;
    PageFunction create;  // null: the page is not built into this program yet
    int nextId;
};

const int kReadSetupInfoPage = 114;
const int kRemovingPage = 1546;

const PageEntry kPages[] = {
    {102, &CreateWelcomePage, 114},
    {114, &CreateReadSetupInfoPage, 1537},  // 1546 in a removal run
    {1537, &CreateConditionsPage, 104},
    {104, &CreateSelectDirectoryPage, 106},
    {106, &CreateSelectGroupPage, 108},
    {108, &CreateCopyPage, 1549},
    {1549, &CreateRegisteringPage, 115},
    {115, &CreateCompletePage, -1},
    {116, &CreateNotInstalledPage, -1},
    {1545, &CreateRemoveConfirmPage, 114},
    {1546, &CreateRemovingPage, 1550},
    {1550, &CreateUnregisteringPage, 1547},
    {1547, &CreateRemovedPage, -1},
};

}  // namespace

InstallPage* CreatePage(int id) {
    for (const PageEntry& entry : kPages) {
        if (entry.id != id) continue;
        if (entry.create == nullptr) AfxThrowNotSupportedException();
        int nextId = entry.nextId;
        SetupApp* app = TheSetupApp();
        if (id == kReadSetupInfoPage && app != nullptr && app->removeMode) nextId = kRemovingPage;
        return entry.create(nextId);
    }
    AfxThrowResourceException();
}
