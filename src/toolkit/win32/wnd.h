// The window base of our toolkit layer. One static window procedure serves every window class
// that the layer registers; it finds the C++ object through a window property stored when the
// window is created and hands each message to the one virtual OnMessage. An object deletes
// nothing by itself: PostNcDestroy, called after the window is gone, lets a class delete itself.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/runtime_class.h"

class CWnd : public CObject {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    CWnd() = default;
    // Destroys a window that still exists (without the PostNcDestroy call).
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }  // NOLINT(google-explicit-constructor)

    // Creates a window of a class registered by AfxRegisterWndClass (a null or empty class name
    // takes the layer's default class) and attaches this object to it.
    bool CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menuOrId);
    // A child window with the given id.
    bool Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                HWND parent, UINT id);
    bool DestroyWindow();

    // The object of a window created through this layer, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // The one dispatch point. Returns true when the message was handled, with the procedure's
    // result in *result; false lets the window's default processing run. Derived classes switch
    // on the messages they handle and pass the others to their base class.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Called once the window has been destroyed (after WM_NCDESTROY). Default: nothing.
    virtual void PostNcDestroy() {}

    // The window procedure of every class the layer registers.
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // Links the object and the window (the property the procedures look up).
    void Attach(HWND hwnd);
    // Unlinks them after WM_NCDESTROY; ends the message loop when this was the main window.
    void DetachAfterDestroy();
};

// The top-level frame window: a CWnd whose default handling is the system's.
class CFrameWnd : public CWnd {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

// Registers (once per distinct set of values) a window class served by CWnd::WindowProc and
// returns its name. Throws CResourceException when the class cannot be registered.
std::string AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                HBRUSH background = nullptr, HICON icon = nullptr);
