/*
 * Defines two pages that differ in dialog template and runtime class and take their behaviour from
 * InstallPage; the factories build them for callers that know just the base type.
 */
#include "app/pages/closing_pages.h"

#include "app/pages/page_factories.h"
#include "resources/resource_ids.h"

const CRuntimeClass CompletePage::runtimeClass = {"CompletePage", &InstallPage::runtimeClass};
const CRuntimeClass NotInstalledPage::runtimeClass = {"NotInstalledPage",
                                                      &InstallPage::runtimeClass};

CompletePage::CompletePage(SetupRun& run, int nextId) : InstallPage(run, IDD_COMPLETE, nextId) {}

NotInstalledPage::NotInstalledPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_NOT_INSTALLED, nextId) {}

// The page comes from new, and nothing here deletes it.
InstallPage* CreateCompletePage(SetupRun& run, int nextId) {
    return new CompletePage(run, nextId);
}

InstallPage* CreateNotInstalledPage(SetupRun& run, int nextId) {
    return new NotInstalledPage(run, nextId);
}
