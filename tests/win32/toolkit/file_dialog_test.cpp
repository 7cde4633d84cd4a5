#include <gtest/gtest.h>

#include <string>

#include "resource_ids.h"
#include "toolkit/win32/file_dialog.h"

namespace {

// Uses the directory browse template the way the browse dialog does: a save dialog with a dummy
// file name, the old style, and OK pressed as soon as it is open.
class ProbeDialog : public CFileDialog {
  public:
    ProbeDialog()
        : CFileDialog(false, nullptr, "jet31415.926",
                      OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLETEMPLATE | OFN_EXPLORER,
                      nullptr) {
        SetTemplate(IDD_DIRECTORY_BROWSE);
    }

    bool OnInitDialog() override {
        initialised = true;
        haveResultStatic = GetDlgItem(m_hWnd, IDC_RESULT_PATH) != nullptr;
        char text[MAX_PATH] = {};
        GetDlgItemTextA(m_hWnd, IDC_BROWSE_FILE_NAME, text, sizeof text);
        fileNameInEdit = text;
        PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
        return CFileDialog::OnInitDialog();
    }
    void OnOK() override {
        ++okCount;
        if (okCount == 1) {
            // The first OK is kept from the common dialog: it stays open.
            PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
            return;
        }
        CFileDialog::OnOK();
    }

    bool initialised = false;
    bool haveResultStatic = false;
    std::string fileNameInEdit;
    int okCount = 0;
};

}  // namespace

TEST(FileDialog, RunsTheOldStyleDialogWithOurTemplateAndHook) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    ProbeDialog dialog;
    dialog.SetInitialDirectory(temp);
    EXPECT_EQ(dialog.m_ofn.Flags & OFN_EXPLORER, 0u);
    ASSERT_EQ(dialog.DoModal(), IDOK) << "common dialog error " << CommDlgExtendedError();
    EXPECT_TRUE(dialog.initialised);
    EXPECT_TRUE(dialog.haveResultStatic);
    EXPECT_EQ(dialog.fileNameInEdit, "jet31415.926");
    EXPECT_EQ(dialog.okCount, 2);
    std::string path = dialog.GetPathName();
    ASSERT_GE(path.size(), 12u);
    EXPECT_EQ(path.substr(path.size() - 12), "jet31415.926");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}
