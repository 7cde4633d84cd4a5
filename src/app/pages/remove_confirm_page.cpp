#include "app/pages/remove_confirm_page.h"

#include "app/pages/page_factories.h"
#include "resources/resource_ids.h"

const CRuntimeClass RemoveConfirmPage::runtimeClass = {"RemoveConfirmPage",
                                                       &InstallPage::runtimeClass};

RemoveConfirmPage::RemoveConfirmPage(int nextId) : InstallPage(IDD_REMOVE_CONFIRM, nextId) {}

bool RemoveConfirmPage::ConfirmExit() {
    return true;
}

InstallPage* CreateRemoveConfirmPage(int nextId) {
    return new RemoveConfirmPage(nextId);
}
