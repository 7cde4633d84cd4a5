/*
 * Shows the closing page of a removal, adding the restart text when the run has noted that one is
 * needed.
 */
#include "app/pages/removed_page.h"

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "resources/resource_ids.h"

const CRuntimeClass RemovedPage::runtimeClass = {"RemovedPage", &InstallPage::runtimeClass};

RemovedPage::RemovedPage(SetupRun& run, int nextId) : InstallPage(run, IDD_REMOVED, nextId) {}

bool RemovedPage::OnInitDialog() {
    bool result = InstallPage::OnInitDialog();
    // Nothing here hides the text, so without a restart it stays as the template has it.
    if (Run().RestartNeeded()) ShowWindow(GetDlgItem(m_hWnd, IDC_RESTART_TEXT), SW_SHOW);
    return result;
}

InstallPage* CreateRemovedPage(SetupRun& run, int nextId) {
    return new RemovedPage(run, nextId);
}
