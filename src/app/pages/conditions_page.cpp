/*
 * Builds the install conditions page, which is shown only if ConditionsMet answers false; here it
 * answers true.
 */
#include "app/pages/conditions_page.h"

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "resources/resource_ids.h"

const CRuntimeClass ConditionsPage::runtimeClass = {"ConditionsPage", &InstallPage::runtimeClass};

ConditionsPage::ConditionsPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_CONDITIONS, nextId) {}

bool ConditionsPage::ConditionsMet() {
    return true;
}

bool ConditionsPage::ShouldShow() {
    return !ConditionsMet();
}

bool ConditionsPage::OnInitDialog() {
    bool result = InstallPage::OnInitDialog();
    // Changed when the dialog opens and not in the constructor, so a page that is never opened
    // keeps the next page it was given.
    if (!Run().IgnoreConditions()) nextId = kNotInstalledPage;
    return result;
}

void ConditionsPage::DoDataExchange(DataExchange& dx) {
    InstallPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_UNMET_REQUIREMENTS, unmetRequirements);
}

InstallPage* CreateConditionsPage(SetupRun& run, int nextId) {
    return new ConditionsPage(run, nextId);
}
