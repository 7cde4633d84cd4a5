#include "app/pages/insert_disk_dialog.h"

#include "app/win32/setup_app.h"
#include "engine/find_source_file.h"
#include "profile/diskette_table.h"
#include "resources/resource_ids.h"

const CRuntimeClass InsertDiskDialog::runtimeClass = {"InsertDiskDialog", &CDialog::runtimeClass};

namespace {

// The application's source directory and the prompt.
class SetupDisketteSource : public DisketteSource {
  public:
    explicit SetupDisketteSource(SetupApp& app) : app_(app) {}

    InstallPath GetSourcePath() const override { return *app_.sourcePath; }
    void SetSourceDirectory(const std::string& directory) override {
        app_.SetSourceDirectory(directory);
    }
    bool PromptForDiskette(const InstallPath& wanted, int disketteNumber) override {
        InsertDiskDialog dialog(nullptr, wanted, disketteNumber);
        return dialog.DoModal() == IDOK;
    }

  private:
    SetupApp& app_;
};

}  // namespace

InsertDiskDialog::InsertDiskDialog(CWnd* owner, const InstallPath& wantedFile, int disketteNumber)
    : CDialog(IDD_INSERT_DISK, owner), wantedFile(wantedFile), disketteNumber(disketteNumber) {}

bool InsertDiskDialog::OnInitDialog() {
    SetupApp* app = TheSetupApp();
    const std::string* label = app->disketteTable->GetLabel(disketteNumber);
    std::string text = DiskettePromptText(label, disketteNumber, app->sourcePath->GetDrive());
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
    FlashWindow(m_hWnd, FALSE);
    MessageBeep(MB_ICONASTERISK);
}

bool FindSourceFile(const std::string& name, int disketteNumber) {
    SetupDisketteSource source(*TheSetupApp());
    return FindSourceFile(source, name, disketteNumber);
}
