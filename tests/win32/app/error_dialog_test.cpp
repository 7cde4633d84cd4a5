/*
 * Drives the real error dialog and checks its texts, buttons, size and answer. Each test sets up a
 * DialogAnswerer for the caption \"Warning\" before it calls the reporting function, because that
 * call comes back only once the dialog has been answered. The callback copies what the dialog
 * shows or checks it on the spot, then posts the command that closes it. The remaining
 * expectations run on the copies after the call returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "errors/dialog/error_dialog.h"
#include "errors/setup_exceptions.h"
#include "test_support.h"

namespace {

// A copy of what the dialog displayed, kept because its controls are gone by the time the
// expectations run.
struct Shown {
    std::string message, shortText, longText, information, okText, cancelText;
    bool cancelVisible = false;
};

Shown Read(HWND dialog) {
    Shown shown;
    shown.message = ControlText(dialog, 141);
    shown.shortText = ControlText(dialog, 140);
    shown.longText = ControlText(dialog, 152);
    shown.information = ControlText(dialog, 144);
    shown.okText = ControlText(dialog, IDOK);
    shown.cancelText = ControlText(dialog, IDCANCEL);
    // IsWindowVisible is also false while a parent is hidden, so this is meaningful only once the
    // dialog itself is on screen.
    shown.cancelVisible = IsWindowVisible(GetDlgItem(dialog, IDCANCEL)) != FALSE;
    return shown;
}

// Sent rather than posted: the dialog has handled the click when this returns, so its new size can
// be measured at once.
void ClickMore(HWND dialog) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(119, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, 119)));
}

// In screen coordinates, so the edges of the dialog and of its controls can be compared directly.
RECT WindowRect(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

}  // namespace

TEST(ErrorDialog, ANoticeShowsTheMessageAndTheExceptionsTexts) {
    Shown shown;
    DialogAnswerer answer("Warning", [&](HWND dialog) {
        shown = Read(dialog);
        // Posted, so the callback can return before the dialog starts to close.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    CFileException* e = new CFileException(CFileException::fileNotFound);
    ReportErrorNotice(9, e);
    // Reporting does not take the exception over; the caller still deletes it.
    e->Delete();
    EXPECT_EQ(answer.Answered(), 1);
    EXPECT_EQ(shown.message, "Setup cannot continue");
    EXPECT_EQ(shown.shortText, "File not found.");
    // rfind with position 0 matches only at the start, which makes this a prefix check.
    EXPECT_EQ(shown.longText.rfind("A file required for this operation was not found.", 0), 0u);
    // The first number is the one passed to ReportErrorNotice, the second comes from the
    // exception. The name is that of the setup class the CFileException is converted to.
    EXPECT_EQ(shown.information, "9.2 (CXFileException)");
    EXPECT_EQ(shown.okText, "OK");
    EXPECT_FALSE(shown.cancelVisible);
}

TEST(ErrorDialog, AQuestionOffersContinueAndCancel) {
    struct Case {
        UINT command;
        bool expected;
    };
    // Closing the window counts as Cancel. The command 0 is only this test's mark for sending
    // WM_CLOSE instead of a button.
    for (Case c : {Case{IDOK, true}, Case{IDCANCEL, false}, Case{0, false}}) {
        Shown shown;
        DialogAnswerer answer("Warning", [&](HWND dialog) {
            shown = Read(dialog);
            if (c.command == 0) {
                PostMessageA(dialog, WM_CLOSE, 0, 0);
            } else {
                PostMessageA(dialog, WM_COMMAND, c.command, 0);
            }
        });
        CXException e(3);
        EXPECT_EQ(ReportErrorAsk(17, &e, "DISK1\\DATA.MFA"), c.expected) << c.command;
        // The third argument of ReportErrorAsk takes the place of %s in message 17.
        EXPECT_EQ(shown.message, "Cannot install files from 'DISK1\\DATA.MFA':");
        EXPECT_EQ(shown.okText, "Continue Operation");
        EXPECT_EQ(shown.cancelText, "Cancel Operation");
        EXPECT_TRUE(shown.cancelVisible);
        EXPECT_EQ(shown.information, "17.3 (CXException)");
    }
}

TEST(ErrorDialog, AToolkitExceptionIsShownAsItsSetupCounterpart) {
    Shown shown;
    DialogAnswerer answer("Warning", [&](HWND dialog) {
        shown = Read(dialog);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    CMemoryException* e = new CMemoryException;
    // ShowException returns the id of the button that closed the dialog.
    EXPECT_EQ(ShowException(9, "Setup cannot continue", e, false, 32515), IDOK);
    EXPECT_STREQ(e->GetRuntimeClass()->className, "CMemoryException");  // the caller's, untouched
    e->Delete();
    EXPECT_EQ(shown.shortText, "Not enough memory available.");
    EXPECT_EQ(shown.information, "9.0 (CXMemoryException)");
}

TEST(ErrorDialog, OpensCompactAndMoreShowsTheRestAtItsFullSize) {
    // Set at the end of the callback; without it the test would pass even if the dialog never
    // appeared and none of the checks ran.
    bool checked = false;
    DialogAnswerer answer("Warning", [&](HWND dialog) {
        HWND longText = GetDlgItem(dialog, 152);
        HWND information = GetDlgItem(dialog, 144);
        RECT compact = WindowRect(dialog);
        // Compact means that the dialog's lower edge lies above the long text, which is cut off
        // rather than hidden.
        EXPECT_LT(compact.bottom, WindowRect(longText).top);
        // Disabled controls are skipped by the Tab key, so the focus cannot move into the part
        // that is cut off.
        EXPECT_FALSE(IsWindowEnabled(longText));
        EXPECT_FALSE(IsWindowEnabled(information));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 119)));
        EXPECT_EQ(ControlText(dialog, 119), "&More>>");

        ClickMore(dialog);
        RECT full = WindowRect(dialog);
        EXPECT_GT(Height(full), Height(compact));
        EXPECT_GE(full.bottom, WindowRect(information).bottom);
        EXPECT_TRUE(IsWindowEnabled(longText));
        EXPECT_TRUE(IsWindowEnabled(information));
        EXPECT_EQ(ControlText(dialog, 119), "&More<<");

        // Moved, collapsed and expanded again: the full size comes back, the position stays.
        SetWindowPos(dialog, nullptr, full.left + 13, full.top + 7, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        ClickMore(dialog);
        EXPECT_EQ(Height(WindowRect(dialog)), Height(compact));
        EXPECT_FALSE(IsWindowEnabled(longText));
        EXPECT_EQ(ControlText(dialog, 119), "&More>>");
        ClickMore(dialog);
        RECT again = WindowRect(dialog);
        // The two offsets differ, 13 across and 7 down, so a mix-up of the axes would be noticed.
        EXPECT_EQ(again.left, full.left + 13);
        EXPECT_EQ(again.top, full.top + 7);
        EXPECT_EQ(again.right - again.left, full.right - full.left);
        EXPECT_EQ(Height(again), Height(full));
        checked = true;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    CInstallProfileException e(0);
    ReportErrorNotice(9, &e);
    EXPECT_TRUE(checked);
}

TEST(ErrorDialog, TheMessageTextNeverRunsPastItsBuffer) {
    std::string name(2000, 'x');
    Shown shown;
    DialogAnswerer answer("Warning", [&](HWND dialog) {
        shown = Read(dialog);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    CXException e(1);
    EXPECT_FALSE(ReportErrorAsk(17, &e, name.c_str()));
    // 511 characters and the terminating zero fill 512 bytes. The fixed words up to the quote take
    // 27, which leaves 484 of the 2000 x's.
    EXPECT_EQ(shown.message.size(), 511u);
    EXPECT_EQ(shown.message.rfind("Cannot install files from 'xxx", 0), 0u);
}
