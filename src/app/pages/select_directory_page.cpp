#include "app/pages/select_directory_page.h"

#include "app/pages/directory_browse_dialog.h"
#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "resources/resource_ids.h"
#include "toolkit/run_log.h"
#include "toolkit/win32/win_app.h"

const CRuntimeClass SelectDirectoryPage::runtimeClass = {"SelectDirectoryPage",
                                                         &InstallPage::runtimeClass};

namespace {

// "Cannot Create Directory"
const UINT kCannotCreateDirectoryText = 7;

}  // namespace

SelectDirectoryPage::SelectDirectoryPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_SELECT_DIRECTORY, nextId) {}

void SelectDirectoryPage::DoDataExchange(DataExchange& dx) {
    DDX_Text(dx, IDC_LOCATION, location);
}

bool SelectDirectoryPage::OnInitDialog() {
    bool result = InstallPage::OnInitDialog();
    InstallPath path;
    if (!Run().ChosenInstallFolder().empty()) {
        // Options DIR or LOADINF: the folder they chose, which a batch run takes as it stands.
        path.SetDirectory(Run().ChosenInstallFolder());
    } else {
        // The default: the relative directory of destination 0 on the Windows drive.
        const std::string& relative = Run().Destinations().GetRelative(0);
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, sizeof windows);
        path.SetDrive(windows[0]);
        path.SetDirPart(relative);
    }
    location = path.GetDirectory();
    UpdateData(false);
    return result;
}

void SelectDirectoryPage::OnOK() {
    UpdateData(true);
    InstallPath path;
    path.SetDirectory(location);
    bool accepted = path.HasSubdirectory() || path.MakeDirectory(true);
    if (!accepted) {
        if (Run().QuietMode()) {
            // The message would wait for its OK, and the page for another folder.
            Run().Log().Note("error: Cannot Create Directory %s (quiet run: the run ends)",
                             path.Text().c_str());
            Run().NoteStop(RunOutcome::writeFailed);
            AbandonSetup();
            return;
        }
        AfxMessageBox(kCannotCreateDirectoryText, MB_OK);
        return;
    }
    SetupRun& run = Run();
    run.Destinations().SetPath(0, path.Text());
    run.Destinations().ResolveAll();
    // The groups are chosen before the sequencer moves on; the page is gone afterwards.
    run.SelectGroups(SetupRun::kInstallType);
    run.LogDestinations();
    InstallPage::OnOK();
}

bool SelectDirectoryPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        OnBrowse();
        return true;
    }
    return InstallPage::OnCommand(wParam, lParam);
}

void SelectDirectoryPage::OnBrowse() {
    UpdateData(true);
    InstallPath path;
    path.SetDirectory(location);
    DirectoryBrowseDialog dialog(this);
    if (dialog.Browse(path)) {
        location = path.GetDirectory();
        UpdateData(false);
    }
}

InstallPage* CreateSelectDirectoryPage(SetupRun& run, int nextId) {
    return new SelectDirectoryPage(run, nextId);
}
