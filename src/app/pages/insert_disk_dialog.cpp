/*
 * Builds the prompt from the run's diskette table when the dialog opens, then tests for the wanted
 * file at each OK. The run is held by reference and must outlive the dialog.
 */
#include "app/pages/insert_disk_dialog.h"

#include "app/setup_run.h"
#include "engine/find_source_file.h"
#include "paths/disk_actions.h"
#include "profile/diskette_table.h"
#include "resources/resource_ids.h"
#include "toolkit/run_log.h"

const CRuntimeClass InsertDiskDialog::runtimeClass = {"InsertDiskDialog", &CDialog::runtimeClass};

InsertDiskDialog::InsertDiskDialog(CWnd* owner, const SetupRun& run, const InstallPath& wantedFile,
                                   int disketteNumber)
    : CDialog(IDD_INSERT_DISK, owner),
      wantedFile(wantedFile),
      disketteNumber(disketteNumber),
      run_(run) {}

bool InsertDiskDialog::OnInitDialog() {
    const std::string* label = run_.Diskettes().GetLabel(disketteNumber);
    std::string text = DiskettePromptText(label, disketteNumber, wantedFile.GetDrive());
    SetDlgItemTextA(m_hWnd, IDC_DISK_PROMPT, text.c_str());
    CenterWindow();
    return CDialog::OnInitDialog();
}

void InsertDiskDialog::OnOK() {
    // The base OnOK is not called on either path: returning without EndDialog is what keeps the
    // dialog open for another try.
    if (disk::Exists(wantedFile)) {
        EndDialog(IDOK);
        return;
    }
    // Still the wrong diskette: tell the user without a message box and keep asking.
    FlashWindow(m_hWnd, TRUE);
    // Puts the caption back to its original state, so repeated tries do not leave it inverted.
    FlashWindow(m_hWnd, FALSE);
    MessageBeep(MB_ICONASTERISK);
}
