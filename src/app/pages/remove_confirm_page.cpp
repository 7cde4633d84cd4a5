/*
 * Changes only the answer to the exit question; waiting for a button and moving to the next page
 * are left to InstallPage.
 */
#include "app/pages/remove_confirm_page.h"

#include "app/pages/page_factories.h"
#include "resources/resource_ids.h"

const CRuntimeClass RemoveConfirmPage::runtimeClass = {"RemoveConfirmPage",
                                                       &InstallPage::runtimeClass};

RemoveConfirmPage::RemoveConfirmPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_REMOVE_CONFIRM, nextId) {}

// Returns without showing a message.
bool RemoveConfirmPage::ConfirmExit() {
    return true;
}

InstallPage* CreateRemoveConfirmPage(SetupRun& run, int nextId) {
    return new RemoveConfirmPage(run, nextId);
}
