/*
 * Checks the installed files against the uninstall log and shows the result without changing them.
 * All the work is in DoWork: one VerifyReport supplies the difference count handed to the run, the
 * summary line and the list of differing files.
 */
#include "app/pages/verify_page.h"

#include <string>

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "engine/install_check.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "toolkit/run_log.h"

const CRuntimeClass VerifyPage::runtimeClass = {"VerifyPage", &InstallPage::runtimeClass};

VerifyPage::VerifyPage(SetupRun& run, int nextId) : InstallPage(run, IDD_VERIFY, nextId) {}

int VerifyPage::DoWork() {
    SetupRun& run = Run();
    VerifyReport report =
        VerifyInstalledFiles(run.Destinations(), run.Groups(), run.LogPath(), run.Log());
    // Handed to the run because the page and its report are gone when the run ends with its exit
    // code.
    run.NoteDifferences(report.differences);
    run.Log().Note("verify: %d of %u files missing or changed", report.differences,
                   static_cast<unsigned>(report.files.size()));
    std::string summary =
        LoadResourceString(report.differences == 0 ? IDS_VERIFY_INTACT : IDS_VERIFY_DIFFERENCES);
    // Added to either summary, since even an intact result then says only that the files exist.
    if (report.presenceOnly) summary += " " + LoadResourceString(IDS_VERIFY_PRESENCE_ONLY);
    SetDlgItemTextA(m_hWnd, IDC_VERIFY_SUMMARY, summary.c_str());
    HWND list = GetDlgItem(m_hWnd, IDC_VERIFY_LIST);
    for (const VerifiedFile& file : report.files) {
        // The list holds what needs a look; every other verdict is in the run log.
        if (!IsDifference(file.verdict)) continue;
        std::string line = std::string(VerdictText(file.verdict)) + ": " + file.path.Text();
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    // Zero keeps the page open so the list can be read; OK then moves on with nextId.
    return 0;
}

InstallPage* CreateVerifyPage(SetupRun& run, int nextId) {
    return new VerifyPage(run, nextId);
}
