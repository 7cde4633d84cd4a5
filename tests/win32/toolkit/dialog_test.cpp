/*
 * Tests the dialog layer with real windows made from the program's templates. The modeless tests
 * create a dialog, change its controls through Win32 calls or the control wrappers, move data with
 * UpdateData and destroy the window at the end. The modal tests run DoModal and look at its
 * result, and the exception test also at what the shared application object recorded. The dialog
 * classes here differ in what they provoke: a failing exchange, a complete one, and an exception
 * during initialisation.
 */
#include <gtest/gtest.h>

#include <string>

#include "resource_ids.h"
#include "test_app.h"
#include "toolkit/win32/dialog.h"

namespace {

class LocationDialog : public CDialog {
  public:
    LocationDialog() : CDialog(IDD_SELECT_DIRECTORY) {}

    void DoDataExchange(DataExchange& dx) override {
        // The text stands before the missing list box, so it is exchanged before the failure; the
        // first test relies on this order.
        DDX_Text(dx, IDC_LOCATION, location);
        DDX_Control(dx, IDC_GROUP_LIST, list);  // not in this template: the exchange fails
    }
    // OK and Cancel are only counted and not passed to the base class, so one dialog can stay open
    // for both keys.
    void OnOK() override { ++okCount; }
    void OnCancel() override { ++cancelCount; }

    std::string location;
    CListBox list;
    int okCount = 0;
    int cancelCount = 0;
};

class GroupDialog : public CDialog {
  public:
    GroupDialog() : CDialog(IDD_SELECT_GROUP) {}
    void DoDataExchange(DataExchange& dx) override {
        // The exchange run by Create attaches the list box, which is why a test can add strings
        // right afterwards.
        DDX_Control(dx, IDC_GROUP_LIST, list);
        DDX_LBIndex(dx, IDC_GROUP_LIST, selected);
        DDX_Text(dx, IDC_GROUP_NAME, name);
    }
    CListBox list;
    // -1 is also what a list box reports when nothing is selected.
    int selected = -1;
    std::string name = "Morvek Quillon";
};

class ThrowingInitDialog : public CDialog {
  public:
    ThrowingInitDialog() : CDialog(IDD_NOT_INSTALLED) {}
    bool OnInitDialog() override {
        // Posted before the throw, so that the command already waits in the queue when the
        // dialog's message loop runs. It is what ends the dialog with IDCANCEL.
        PostMessageA(m_hWnd, WM_COMMAND, IDCANCEL, 0);
        throw new CResourceException;
    }
};

}  // namespace

TEST(Dialog, ExchangesAnEditsTextBothWays) {
    LocationDialog dialog;
    dialog.location = "C:\\MVKCD";
    ASSERT_TRUE(dialog.Create(IDD_SELECT_DIRECTORY));
    char text[64] = {};
    GetDlgItemTextA(dialog.m_hWnd, IDC_LOCATION, text, sizeof text);
    EXPECT_STREQ(text, "C:\\MVKCD");

    SetDlgItemTextA(dialog.m_hWnd, IDC_LOCATION, "D:\\OTHER PLACE");
    EXPECT_FALSE(dialog.UpdateData(true));  // the list box is missing from this template
    // The new text arrived although UpdateData reported failure: a failed exchange does not undo
    // the fields already moved.
    EXPECT_EQ(dialog.location, "D:\\OTHER PLACE");
    dialog.DestroyWindow();
}

TEST(Dialog, AttachesAListBoxAndExchangesItsSelection) {
    GroupDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SELECT_GROUP));
    ASSERT_NE(dialog.list.m_hWnd, nullptr);
    dialog.list.AddString("Startup");
    dialog.list.AddString("Accessories");
    EXPECT_EQ(dialog.list.GetCount(), 2);
    EXPECT_EQ(dialog.list.GetText(0), "Accessories");  // the list sorts
    // An index past the end gives an empty text.
    EXPECT_EQ(dialog.list.GetText(5), "");
    EXPECT_TRUE(dialog.UpdateData(true));
    // Adding strings selects nothing. After SetCurSel(1) the same exchange yields 1, the row of
    // "Startup".
    EXPECT_EQ(dialog.selected, -1);
    EXPECT_EQ(dialog.name, "Morvek Quillon");
    dialog.list.SetCurSel(1);
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.selected, 1);
    dialog.DestroyWindow();
}

TEST(Dialog, TheMessageLoopGivesModelessDialogsTheirKeyboardHandling) {
    LocationDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SELECT_DIRECTORY));
    HWND edit = GetDlgItem(dialog.m_hWnd, IDC_LOCATION);
    EXPECT_TRUE(CDialog::IsModelessDialog(dialog.m_hWnd));

    // The key goes to the edit control, not to the dialog, so the layer has to find the dialog
    // from its child window.
    MSG escape = {edit, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(TestApp().PreTranslateMessage(&escape));
    MSG enter = {edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(TestApp().PreTranslateMessage(&enter));
    EXPECT_EQ(dialog.cancelCount, 1);
    EXPECT_EQ(dialog.okCount, 1);

    // A window that is no dialog of the layer is left to the normal dispatch.
    HWND plain = CreateWindowExA(0, "STATIC", "plain", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                 nullptr, nullptr);
    MSG other = {plain, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_FALSE(TestApp().PreTranslateMessage(&other));
    DestroyWindow(plain);

    // Copied first, since the object no longer holds the handle once its window is destroyed.
    HWND hwnd = dialog.m_hWnd;
    dialog.DestroyWindow();
    EXPECT_FALSE(CDialog::IsModelessDialog(hwnd));
}

TEST(Dialog, AnExceptionInAModalDialogIsReportedAndTheDialogStillEnds) {
    TestApp().reported.clear();
    ThrowingInitDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(TestApp().reported.size(), 1u);
    EXPECT_EQ(TestApp().reported[0], "CResourceException");
    EXPECT_EQ(TestApp().messages[0], static_cast<UINT>(WM_INITDIALOG));
}

TEST(Dialog, AMissingTemplateFailsWithoutAWindow) {
    CDialog dialog(4242);
    EXPECT_FALSE(dialog.Create(4242));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // -1 is no button's id, so callers can tell a dialog that never opened from one that was
    // closed.
    EXPECT_EQ(dialog.DoModal(), -1);
}
