#include "app/win32/install_page.h"

#include "app/win32/backdrop_wnd.h"
#include "app/win32/page_sequencer.h"
#include "app/win32/run_reports.h"
#include "app/setup_run.h"
#include "errors/dialog/error_dialog.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "toolkit/exceptions.h"
#include "toolkit/win32/win_app.h"
#include "toolkit/win32/escaped_exception.h"
#include "toolkit/win32/gdi.h"

const CRuntimeClass InstallPage::runtimeClass = {"InstallPage", &CDialog::runtimeClass};

InstallPage::InstallPage(SetupRun& run, int pageId, int nextId)
    : CDialog(static_cast<UINT>(pageId), nullptr), pageId(pageId), nextId(nextId), run_(run) {}

void InstallPage::PositionPage() {
    CenterWindow();
}

int InstallPage::DoWork() {
    return 0;
}

bool InstallPage::ConfirmExit() {
    return AfxMessageBox(IDS_CONFIRM_EXIT, MB_YESNO | MB_ICONQUESTION, IDS_CONFIRM_EXIT) == IDYES;
}

bool InstallPage::ShouldShow() {
    return true;
}

void InstallPage::MoveTo(int id) {
    if (sequencer_ != nullptr) sequencer_->ShowPage(id);
}

void InstallPage::AbandonSetup() {
    // The sequencer may destroy this page: nothing of it is used afterwards.
    SetupRun& run = run_;
    MoveTo(kNotInstalledPage);
    run.SetAborted();
}

void InstallPage::Retire() {
    // DoWork of this object is still on the call stack, so the window can only be hidden here. The
    // flag goes first because the window calls below send messages to the page.
    retired_ = true;
    ShowWindow(m_hWnd, SW_HIDE);
    EnableWindow(m_hWnd, FALSE);
}

bool InstallPage::OnInitDialog() {
    CDialog::OnInitDialog();
    PositionPage();
    if (run_.BatchMode()) MoveWindow(m_hWnd, 0, 0, 0, 0, TRUE);
    ShowWindow(m_hWnd, SW_SHOW);
    PostMessageA(m_hWnd, kWorkMessage, 0, 0);
    return true;
}

void InstallPage::OnOK() {
    if (retired_) return;
    MoveTo(nextId);
}

void InstallPage::OnCancel() {
    if (retired_) return;
    if (!ConfirmExit()) return;
    // Noted before AbandonSetup, which may delete this page.
    run_.NoteStop(RunOutcome::cancelled);
    AbandonSetup();
}

bool InstallPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_BACK && HIWORD(wParam) == BN_CLICKED) {
        if (retired_) return true;
        nextId = previousId;
        OnOK();
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void InstallPage::PostNcDestroy() {
    // Pages must therefore be allocated with new, and nobody else may delete one that has a
    // window.
    delete this;
}

bool InstallPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case kWorkMessage:
            RunWork();
            *result = 0;
            return true;
        case WM_ACTIVATEAPP:
            RealizeMainPalette();
            return CDialog::OnMessage(message, wParam, lParam, result);
        default:
            return CDialog::OnMessage(message, wParam, lParam, result);
    }
}

bool InstallPage::RunDoWork(int* result) {
    CException* failure = nullptr;
    working_ = true;
    try {
        *result = DoWork();
    } catch (...) {
        failure = CurrentExceptionAsToolkitException();
    }
    working_ = false;
    if (failure == nullptr) return true;
    // A removal reads no media: its failures are plain failures.
    run_.NoteStop(run_.RemoveMode() ? RunOutcome::failed : StopReasonOf(failure));
    ReportCannotContinueAndDelete(&run_, failure);
    return false;
}

void InstallPage::RunWork() {
    // The page is painted, but a display that puts a window's pixels on the screen only when its
    // program waits for input (Wine's) would never show a page whose work is short: a wait of no
    // time first, whatever the queue holds. A batch run shows nothing.
    if (!run_.BatchMode()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    int result = kNotInstalledPage;
    bool worked = RunDoWork(&result);
    if (retired_) {
        // The run has moved on while the work ran: only the window is left to go. Destroying it
        // deletes this object.
        PageSequencer* sequencer = sequencer_;
        DestroyWindow();
        if (sequencer != nullptr) sequencer->RetiredPageFinished();
        return;
    }
    if (!worked) {
        AbandonSetup();
        return;
    }
    if (result != 0) {
        MoveTo(result);
    } else if (run_.BatchMode()) {
        OnOK();
    }
}

int InstallPage::RunWithoutWindow() {
    int result = kNotInstalledPage;
    if (!RunDoWork(&result)) {
        run_.SetAborted();
        return kNotInstalledPage;
    }
    if (result != 0) return result;
    AcceptWithoutWindow();
    return nextId;
}

void InstallPage::RealizeMainPalette() {
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->m_hWnd == nullptr) return;
    if (main->IsKindOf(RuntimeClassOf<CBackdropWnd>())) {
        CPalette* palette = static_cast<CBackdropWnd*>(main)->GetPalette();
        if (palette != nullptr && palette->GetSafeHandle() != nullptr) {
            CClientDC dc(m_hWnd);
            HPALETTE previous = SelectPalette(dc, *palette, FALSE);
            RealizePalette(dc);
            if (previous != nullptr) SelectPalette(dc, previous, FALSE);
        }
    }
    InvalidateRect(main->m_hWnd, nullptr, TRUE);
}
