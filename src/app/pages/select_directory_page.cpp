#include "app/pages/select_directory_page.h"

#include <string>
#include <vector>

#include "app/pages/directory_browse_dialog.h"
#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "app/win32/run_reports.h"
#include "engine/folder_cache.h"
#include "paths/disk_actions.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "resources/resource_ids.h"
#include "toolkit/exceptions.h"
#include "toolkit/run_log.h"
#include "toolkit/win32/escaped_exception.h"
#include "toolkit/win32/win_app.h"
#include "resources/string_ids.h"

const CRuntimeClass SelectDirectoryPage::runtimeClass = {"SelectDirectoryPage",
                                                         &InstallPage::runtimeClass};

namespace {

// The folders of `directory` (in directory form) that do not exist yet, the deepest first.
std::vector<InstallPath> MissingFolders(const InstallPath& directory) {
    std::vector<InstallPath> missing;
    std::string text = directory.Text();
    while (text.size() > 3 && !disk::DirectoryExists(InstallPath(text))) {
        missing.emplace_back(text);
        std::size_t cut = text.find_last_of('\\', text.size() - 2);
        if (cut == std::string::npos) break;
        text.resize(cut + 1);
    }
    return missing;
}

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
        path.SetDirectoryWithoutDrive(relative);
    }
    location = path.GetDirectory();
    UpdateData(false);
    return result;
}

void SelectDirectoryPage::OnOK() {
    UpdateData(true);
    InstallPath path;
    path.SetDirectory(location);
    const std::vector<InstallPath> made = MissingFolders(path);
    bool accepted = disk::HasSubdirectory(path);
    if (!accepted) {
        // The folders made here are the install's first change: the journal holds them.
        try {
            JournalFoldersToMake(Run().Journal(), path.Text());
            accepted = disk::MakeDirectory(path, true);
        } catch (CException* e) {
            e->Delete();
        }
    }
    if (!accepted) {
        if (Run().QuietMode()) {
            // The message would wait for its OK, and the page for another folder.
            Run().Log().Note("error: Cannot Create Directory %s (quiet run: the run ends)",
                             path.Text().c_str());
            Run().NoteStop(RunOutcome::writeFailed);
            AbandonSetup();
            return;
        }
        AfxMessageBox(IDS_CANNOT_CREATE_DIRECTORY, MB_OK);
        return;
    }
    SetupRun& run = Run();
    run.Destinations().SetPath(0, path.Text());
    try {
        // A parent that is missing or part of a cycle (damaged profile), or a folder whose
        // files would not fit (invalid path): the run cannot go on, and the page must not wait
        // for another OK that cannot help.
        run.Destinations().ResolveAll();
        run.Destinations().RequirePathsFit();
    } catch (...) {
        CException* failure = CurrentExceptionAsToolkitException();
        bool pathTooLong =
            failure != nullptr && failure->IsKindOf(RuntimeClassOf<CFileException>());
        run.NoteStop(pathTooLong ? RunOutcome::writeFailed : StopReasonOf(failure));
        // Nothing of a refused install stays behind.
        for (const InstallPath& folder : made)
            disk::RemoveDir(folder);
        ReportCannotContinueAndDelete(&run, failure);
        AbandonSetup();
        return;
    }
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
    // Takes over text typed but not yet confirmed, so browsing starts from it. If the dialog is
    // cancelled, the edit keeps that text.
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
