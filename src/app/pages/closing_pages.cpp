#include "app/pages/closing_pages.h"

#include "app/pages/page_factories.h"
#include "resources/resource_ids.h"

const CRuntimeClass CompletePage::runtimeClass = {"CompletePage", &InstallPage::runtimeClass};
const CRuntimeClass NotInstalledPage::runtimeClass = {"NotInstalledPage",
                                                      &InstallPage::runtimeClass};

CompletePage::CompletePage(int nextId) : InstallPage(IDD_COMPLETE, nextId) {}

NotInstalledPage::NotInstalledPage(int nextId) : InstallPage(IDD_NOT_INSTALLED, nextId) {}

InstallPage* CreateCompletePage(int nextId) {
    return new CompletePage(nextId);
}

InstallPage* CreateNotInstalledPage(int nextId) {
    return new NotInstalledPage(nextId);
}
