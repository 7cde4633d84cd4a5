/*
 * Ties the engine's diskette search to the run and to the user. The FindSourceFile at the end
 * wraps the run in an adapter for one search; through it the search reads the source path,
 * switches the directory and asks for a diskette. The prompt succeeds only when the dialog ends
 * with IDOK, which OnOK allows once the wanted file exists.
 */
#include "app/pages/insert_disk_dialog.h"

#include "app/setup_run.h"
#include "engine/find_source_file.h"
#include "profile/diskette_table.h"
#include "resources/resource_ids.h"
#include "toolkit/run_log.h"

const CRuntimeClass InsertDiskDialog::runtimeClass = {"InsertDiskDialog", &CDialog::runtimeClass};

namespace {

// The run's source directory and the prompt.
class SetupDisketteSource : public DisketteSource {
  public:
    explicit SetupDisketteSource(SetupRun& run) : run_(run) {}

    // Reads the run at each call, so a directory set during the search is seen by the next call.
    InstallPath GetSourcePath() const override { return *run_.sourcePath; }
    void SetSourceDirectory(const std::string& directory) override {
        run_.SetSourceDirectory(directory);
        run_.Log().Note("source folder now %s", run_.sourcePath->Text().c_str());
    }
    bool PromptForDiskette(const InstallPath& wanted, int disketteNumber) override {
        // Nobody is there to insert it.
        if (run_.quietMode) return false;
        InsertDiskDialog dialog(nullptr, run_, wanted, disketteNumber);
        return dialog.DoModal() == IDOK;
    }

  private:
    SetupRun& run_;
};

}  // namespace

// The wanted path is copied, but the run is held by reference and must outlive the dialog.
InsertDiskDialog::InsertDiskDialog(CWnd* owner, const SetupRun& run, const InstallPath& wantedFile,
                                   int disketteNumber)
    : CDialog(IDD_INSERT_DISK, owner),
      wantedFile(wantedFile),
      disketteNumber(disketteNumber),
      run_(run) {}

bool InsertDiskDialog::OnInitDialog() {
    const std::string* label = run_.disketteTable->GetLabel(disketteNumber);
    std::string text = DiskettePromptText(label, disketteNumber, run_.sourcePath->GetDrive());
    SetDlgItemTextA(m_hWnd, IDC_DISK_PROMPT, text.c_str());
    CenterWindow();
    return CDialog::OnInitDialog();
}

void InsertDiskDialog::OnOK() {
    if (wantedFile.Exists()) {
        EndDialog(IDOK);
        return;
    }
    // Still the wrong diskette: tell the user without a message box and keep asking.
    FlashWindow(m_hWnd, TRUE);
    // The second call puts the caption back to its original state.
    FlashWindow(m_hWnd, FALSE);
    MessageBeep(MB_ICONASTERISK);
}

bool FindSourceFile(SetupRun& run, const std::string& name, int disketteNumber) {
    SetupDisketteSource source(run);
    // The adapter as first argument selects the engine's overload, so this is no recursion.
    return FindSourceFile(source, name, disketteNumber);
}
