/*
 * Turns the common file dialog into a directory picker. Browse sets the starting texts and runs
 * the dialog; once the controls exist, OnInitDialog fills them, and UpdateResultPath recomputes
 * the result after a list selection, an edit of the new subdirectory and a last time on OK. Two
 * flags guard this: one blocks data exchange until initialisation, the other blocks re-entry while
 * controls are being set.
 */
#include "app/pages/directory_browse_dialog.h"

#include "paths/disk_actions.h"
#include "resources/resource_ids.h"

const CRuntimeClass DirectoryBrowseDialog::runtimeClass = {"DirectoryBrowseDialog",
                                                           &CFileDialog::runtimeClass};

namespace {

// Found in the hidden file name edit by the dialog's OK handling.
const char kDummyFileName[] = "jet31415.926";
// The caption of the template; without a title of its own a save-type dialog would be captioned
// "Save As" by the system.
const char kCaption[] = "Open";

}  // namespace

DirectoryBrowseDialog::DirectoryBrowseDialog(CWnd* parent)
    : CFileDialog(false, nullptr, kDummyFileName,
                  OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLETEMPLATE, nullptr, parent) {
    SetTemplate(IDD_DIRECTORY_BROWSE);
    m_ofn.lpstrTitle = kCaption;
}

// Works on a copy, so a cancelled dialog leaves the caller's path unchanged. Only one component is
// split off: if C:\Apps exists but C:\Apps\New does not, the dialog starts in C:\Apps with New as
// the subdirectory.
bool DirectoryBrowseDialog::Browse(InstallPath& path) {
    InstallPath start = path;
    resultPath = path.Text();
    // Entering the folder makes it the current directory, where the dialog opens.
    if (disk::EnterDirectory(start)) {
        newSubdirectory.clear();
    } else {
        start.PopDirectory(&newSubdirectory);
        disk::EnterDirectory(start);
    }
    SetInitialDirectory(start.Text());
    currentDirectory = start.Text();
    if (DoModal() != IDOK) return false;
    path = resultPath;
    return true;
}

void DirectoryBrowseDialog::DoDataExchange(DataExchange& dx) {
    if (!initialised) return;
    DDX_Text(dx, IDC_BROWSE_CURRENT_DIRECTORY, currentDirectory);
    DDX_Text(dx, IDC_RESULT_PATH, resultPath);
    DDX_Text(dx, IDC_NEW_SUBDIRECTORY, newSubdirectory);
}

bool DirectoryBrowseDialog::OnInitDialog() {
    bool result = CFileDialog::OnInitDialog();
    CenterWindow();
    initialised = true;
    // Filling the edit raises EN_CHANGE at once; without the flag, UpdateResultPath would read the
    // controls back in the middle of this exchange.
    updating_ = true;
    UpdateData(false);
    updating_ = false;
    UpdateResultPath();
    return result;
}

void DirectoryBrowseDialog::OnOK() {
    // Browse takes resultPath after DoModal returns, so it must be current before the base class
    // ends the dialog.
    UpdateResultPath();
    CFileDialog::OnOK();
}

void DirectoryBrowseDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {
    UpdateResultPath();
}

bool DirectoryBrowseDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_NEW_SUBDIRECTORY && HIWORD(wParam) == EN_CHANGE) {
        UpdateResultPath();
        return true;
    }
    return CFileDialog::OnCommand(wParam, lParam);
}

void DirectoryBrowseDialog::UpdateResultPath() {
    if (!initialised || updating_) return;
    updating_ = true;
    UpdateData(true);
    InstallPath path;
    path.SetDirectory(currentDirectory);
    path.AppendDirectory(newSubdirectory);
    resultPath = path.Text();
    SetDlgItemTextA(m_hWnd, IDC_RESULT_PATH, resultPath.c_str());
    updating_ = false;
}
