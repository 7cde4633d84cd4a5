#include "app/pages/removed_page.h"

#include "app/pages/page_factories.h"
#include "resources/resource_ids.h"

const CRuntimeClass RemovedPage::runtimeClass = {"RemovedPage", &InstallPage::runtimeClass};

RemovedPage::RemovedPage(int nextId) : InstallPage(IDD_REMOVED, nextId) {}

InstallPage* CreateRemovedPage(int nextId) {
    return new RemovedPage(nextId);
}
