/*
 * Puts the licence text into the welcome dialog and leaves the rest of the page's behaviour to
 * InstallPage.
 */
#include "app/pages/welcome_page.h"

#include "app/pages/license_text.h"
#include "app/pages/page_factories.h"
#include "resources/resource_ids.h"

const CRuntimeClass WelcomePage::runtimeClass = {"WelcomePage", &InstallPage::runtimeClass};

WelcomePage::WelcomePage(SetupRun& run, int nextId) : InstallPage(run, IDD_WELCOME, nextId) {}

bool WelcomePage::OnInitDialog() {
    // The base's answer is returned unchanged, so filling the edit has no influence on it.
    bool result = InstallPage::OnInitDialog();
    SetDlgItemTextA(m_hWnd, IDC_LICENSE_TEXT, kLicenseAgreementText);
    return result;
}

InstallPage* CreateWelcomePage(SetupRun& run, int nextId) {
    return new WelcomePage(run, nextId);
}
