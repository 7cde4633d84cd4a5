/*
 * Keeps one pointer to the current application and runs the program's life through it. The CWinApp
 * constructor sets the pointer, so an object must exist before AfxWinMain, which otherwise returns
 * -1. AfxWinMain fills in the start-up values, calls InitInstance and then Run, and passes
 * escaping exceptions to HandleEscapedException. The message box helpers take caption and owner
 * from the same object and manage without one.
 */
#include "toolkit/win32/win_app.h"

#include "resources/string_table.h"
#include "toolkit/exceptions.h"
#include "toolkit/win32/dialog.h"
#include "toolkit/win32/escaped_exception.h"
#include "toolkit/win32/wnd.h"

const CRuntimeClass CWinApp::runtimeClass = {"CWinApp", &CObject::runtimeClass};

namespace {

CWinApp* currentApp = nullptr;

}  // namespace

CWinApp::CWinApp(const char* appName)
    : m_hInstance(GetModuleHandleA(nullptr)), m_pszAppName(appName != nullptr ? appName : "") {
    currentApp = this;
}

CWinApp::~CWinApp() {
    if (dialogBrush_ != nullptr) DeleteObject(dialogBrush_);
    // An application constructed later has replaced the pointer, and destroying the earlier one
    // must not clear it.
    if (currentApp == this) currentApp = nullptr;
}

int CWinApp::Run() {
    MSG msg = {};
    for (;;) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // GetMessageA gives 0 for WM_QUIT and -1 for an error; a plain truth test would take -1
        // for a message and keep looping.
        if (got == 0 || got == -1) break;
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

// The message usually names a control inside the dialog, so the dialog is found as its root
// window. When IsDialogMessageA returns true it has already processed the message, and Run must
// not dispatch it again.
bool CWinApp::PreTranslateMessage(MSG* msg) {
    if (msg->hwnd == nullptr) return false;
    HWND root = GetAncestor(msg->hwnd, GA_ROOT);
    return root != nullptr && CDialog::IsModelessDialog(root) && IsDialogMessageA(root, msg);
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG*) {
    std::string text = "An unexpected error occurred (";
    text += e->GetRuntimeClass()->className;
    text += ").";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
    return 0;
}

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text) {
    if (dialogBrush_ != nullptr) DeleteObject(dialogBrush_);
    dialogBrush_ = CreateSolidBrush(background);
    dialogBk_ = background;
    dialogText_ = text;
}

CWinApp* AfxGetApp() {
    return currentApp;
}

CWnd* AfxGetMainWnd() {
    return currentApp != nullptr ? currentApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return currentApp != nullptr ? currentApp->m_hInstance : GetModuleHandleA(nullptr);
}

int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int showCommand) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine != nullptr ? commandLine : "";
    app->m_nCmdShow = showCommand;
    if (app->m_pszAppName.empty()) app->m_pszAppName = LoadResourceString(IDS_APP_TITLE);

    bool started = false;
    try {
        started = app->InitInstance();
    } catch (...) {
        HandleEscapedException(nullptr, 0, 0, 0);
    }
    // Reached both when InitInstance returns false and when it throws, so ExitInstance runs in
    // either case.
    if (!started) {
        try {
            return app->ExitInstance();
        } catch (...) {
            HandleEscapedException(nullptr, 0, 0, 0);
            return -1;
        }
    }
    // Run ends by calling ExitInstance, so an exception from there is caught here too and gives
    // -1.
    try {
        return app->Run();
    } catch (...) {
        HandleEscapedException(nullptr, 0, 0, 0);
        return -1;
    }
}

HWND AfxSafeOwner(HWND parent) {
    if (parent != nullptr) return parent;
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->m_hWnd == nullptr || !IsWindow(main->m_hWnd)) return nullptr;
    HWND popup = GetLastActivePopup(main->m_hWnd);
    // A disabled popup is passed over in favour of the main window.
    return popup != nullptr && IsWindowEnabled(popup) ? popup : main->m_hWnd;
}

int AfxMessageBox(const char* text, UINT type, UINT) {
    CWinApp* app = AfxGetApp();
    const char* caption = app != nullptr ? app->m_pszAppName.c_str() : "";
    return MessageBoxA(AfxSafeOwner(nullptr), text, caption, type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
    std::string text = LoadResourceString(stringId);
    // With the default help id of -1 the string's id stands in: string 57344 gives help id 57344,
    // while an explicit 0 stays 0.
    return AfxMessageBox(text.c_str(), type, helpId == static_cast<UINT>(-1) ? stringId : helpId);
}
