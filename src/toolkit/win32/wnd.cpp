/*
 * Ties C++ objects to windows and routes messages between them. CreateEx passes the object to
 * CreateWindowExA, WindowProc attaches it at WM_NCCREATE, and from then on a window property leads
 * from the handle back to the object. What the object does not handle goes to DefWindowProcA. At
 * WM_NCDESTROY the link is cut and PostNcDestroy runs last.
 */
#include "toolkit/win32/wnd.h"

#include <cstdio>

#include "toolkit/exceptions.h"
#include "toolkit/win32/escaped_exception.h"
#include "toolkit/win32/win_app.h"

const CRuntimeClass CWnd::runtimeClass = {"CWnd", &CObject::runtimeClass};
const CRuntimeClass CFrameWnd::runtimeClass = {"CFrameWnd", &CWnd::runtimeClass};

namespace {

const char kObjectProperty[] = "TandrilWindowObject";

HINSTANCE ModuleInstance() {
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_hInstance != nullptr ? app->m_hInstance
                                                         : GetModuleHandleA(nullptr);
}

}  // namespace

CWnd::~CWnd() {
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        HWND hwnd = m_hWnd;
        // With the property gone, WindowProc no longer finds this object, so the messages sent
        // during destruction get default handling instead of reaching a half-destroyed object.
        RemovePropA(hwnd, kObjectProperty);
        m_hWnd = nullptr;
        ::DestroyWindow(hwnd);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd != nullptr ? static_cast<CWnd*>(GetPropA(hwnd, kObjectProperty)) : nullptr;
}

void CWnd::Attach(HWND hwnd) {
    m_hWnd = hwnd;
    SetPropA(hwnd, kObjectProperty, this);
}

void CWnd::DetachAfterDestroy() {
    RemovePropA(m_hWnd, kObjectProperty);
    m_hWnd = nullptr;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

bool CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menuOrId) {
    std::string name = className != nullptr && *className != '\0'
                           ? std::string(className)
                           : AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                                 reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    HWND hwnd = CreateWindowExA(exStyle, name.c_str(), windowName, style, x, y, width, height,
                                parent, menuOrId, ModuleInstance(), this);
    // The handles match only if WindowProc attached the object during creation; a class with
    // another window procedure, such as a system control, therefore yields false.
    return hwnd != nullptr && m_hWnd == hwnd;
}

bool CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  HWND parent, UINT id) {
    // For a child window the menu parameter of CreateWindowExA carries the control id.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, parent,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

bool CWnd::DestroyWindow() {
    return m_hWnd != nullptr && ::DestroyWindow(m_hWnd) != FALSE;
}

bool CWnd::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

LRESULT CALLBACK CWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet and
    // take the default path below.
    if (wnd == nullptr && message == WM_NCCREATE) {
        wnd = static_cast<CWnd*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (wnd != nullptr) wnd->Attach(hwnd);
    }
    if (wnd == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);

    LRESULT result = 0;
    bool handled = DispatchGuarded(*wnd, hwnd, message, wParam, lParam, &result);
    if (!handled) result = DefWindowProcA(hwnd, message, wParam, lParam);
    // This is the last message a window receives, so the object is unlinked only after its own and
    // the default handling have run.
    if (message == WM_NCDESTROY) {
        wnd->DetachAfterDestroy();
        wnd->PostNcDestroy();  // may delete the object: nothing touches it afterwards
    }
    return result;
}

std::string AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    // The name spells out all four values, so equal requests give the same name and find the class
    // already registered, while a different cursor or brush gives a new class.
    std::snprintf(name, sizeof name, "TandrilWnd:%x:%p:%p:%p", classStyle,
                  static_cast<void*>(cursor), static_cast<void*>(background),
                  static_cast<void*>(icon));
    HINSTANCE instance = ModuleInstance();
    WNDCLASSA existing;
    if (GetClassInfoA(instance, name, &existing)) return name;
    WNDCLASSA wc = {};
    wc.style = classStyle;
    wc.lpfnWndProc = &CWnd::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    if (RegisterClassA(&wc) == 0) AfxThrowResourceException();
    return name;
}
