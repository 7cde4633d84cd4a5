#include "app/pages/removed_page.h"

#include "app/pages/page_factories.h"
#include "resources/resource_ids.h"

const CRuntimeClass RemovedPage::runtimeClass = {"RemovedPage", &InstallPage::runtimeClass};

RemovedPage::RemovedPage(SetupRun& run, int nextId) : InstallPage(run, IDD_REMOVED, nextId) {}

InstallPage* CreateRemovedPage(SetupRun& run, int nextId) {
    return new RemovedPage(run, nextId);
}
