/*
 * Gives the tests one application object, an automatic answerer for modal dialogs and a disposable
 * main window. The timer callback is handed no object, so it finds its answerer through a
 * file-level pointer, which allows one answerer at a time. The main window enters itself in the
 * application object and, at its end, clears that entry and takes any left-over quit message.
 */
#include "test_support.h"

#include "toolkit/win32/data_exchange.h"
#include "toolkit/win32/wnd.h"

namespace {

SetupApp app(nullptr);
DialogAnswerer* activeAnswerer = nullptr;

class SelfDeletingFrame : public CFrameWnd {
  public:
    void PostNcDestroy() override { delete this; }
};

struct DialogSearch {
    const std::string* caption;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM lParam) {
    DialogSearch* search = reinterpret_cast<DialogSearch*>(lParam);
    char className[16] = {};
    char caption[128] = {};
    GetClassNameA(hwnd, className, sizeof className);
    GetWindowTextA(hwnd, caption, sizeof caption);
    if (IsWindowVisible(hwnd) && std::string(className) == "#32770" &&
        *search->caption == caption) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

SetupApp& TestApp() {
    return app;
}

DialogAnswerer::DialogAnswerer(std::string caption, std::function<void(HWND)> action)
    : caption_(std::move(caption)), action_(std::move(action)) {
    activeAnswerer = this;
    timer_ = SetTimer(nullptr, 0, 30, &DialogAnswerer::Tick);
}

DialogAnswerer::~DialogAnswerer() {
    KillTimer(nullptr, timer_);
    activeAnswerer = nullptr;
}

void CALLBACK DialogAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogAnswerer* self = activeAnswerer;
    // A timer message already queued when the timer is killed can still arrive after the answerer
    // is gone.
    if (self == nullptr) return;
    DialogSearch search = {&self->caption_, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &MatchDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr || search.found == self->last_) return;
    // Handle and count are updated before the action, since the action may run a message loop in
    // which this callback comes again for the same dialog.
    self->last_ = search.found;
    ++self->answered_;
    self->action_(search.found);
}

TestMainWindow::TestMainWindow() {
    CFrameWnd* frame = new SelfDeletingFrame;
    if (frame->CreateEx(0, nullptr, "test backdrop", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                        nullptr)) {
        hwnd_ = frame->m_hWnd;
        app.m_pMainWnd = frame;
    } else {
        // No window exists whose destruction would free the frame.
        delete frame;
    }
}

TestMainWindow::~TestMainWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    app.m_pMainWnd = nullptr;
    TakeQuit();
}

std::string ControlText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? GetWindowString(control) : std::string("(no control)");
}

bool TakeQuit(int* code) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    if (code != nullptr) *code = static_cast<int>(msg.wParam);
    return true;
}
