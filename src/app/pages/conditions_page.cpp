#include "app/pages/conditions_page.h"

#include "app/pages/page_factories.h"
#include "app/win32/setup_app.h"
#include "resources/resource_ids.h"

const CRuntimeClass ConditionsPage::runtimeClass = {"ConditionsPage", &InstallPage::runtimeClass};

ConditionsPage::ConditionsPage(int nextId) : InstallPage(IDD_CONDITIONS, nextId) {}

bool ConditionsPage::ConditionsMet() {
    return true;
}

bool ConditionsPage::ShouldShow() {
    return !ConditionsMet();
}

bool ConditionsPage::OnInitDialog() {
    bool result = InstallPage::OnInitDialog();
    SetupApp* app = TheSetupApp();
    if (app == nullptr || !app->ignoreConditions) nextId = kNotInstalledPage;
    return result;
}

void ConditionsPage::DoDataExchange(DataExchange& dx) {
    InstallPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_UNMET_REQUIREMENTS, unmetRequirements);
}

InstallPage* CreateConditionsPage(int nextId) {
    return new ConditionsPage(nextId);
}
