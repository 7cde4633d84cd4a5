// The application object of our toolkit layer: one per program, constructed as a global before
// WinMain. AfxWinMain calls InitInstance, then Run (the message loop, which ends at WM_QUIT and
// returns ExitInstance's result), or ExitInstance alone when InitInstance fails.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/runtime_class.h"

class CException;
class CWnd;

class CWinApp : public CObject {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // Becomes the current application (AfxGetApp). Without a name the title is taken from
    // string 57344 when the program starts.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    HINSTANCE m_hInstance;
    // The command line after the program name.
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    // The application title: the caption of AfxMessageBox.
    std::string m_pszAppName;

    virtual bool InitInstance() { return true; }
    // Runs the message loop until WM_QUIT, then returns ExitInstance().
    virtual int Run();
    // Returns the exit code: the WM_QUIT code the loop ended with.
    virtual int ExitInstance() { return m_exitCode; }
    // Called for each message before it is dispatched; true when it has been handled. Gives a
    // modeless dialog of the layer its dialog keyboard handling (Tab, Enter, Escape).
    virtual bool PreTranslateMessage(MSG* msg);
    // An exception escaped a window procedure. Reports it and returns the procedure's result; the
    // caller deletes the exception. The base shows a message box naming the exception's class.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);

    // The background and text colours of the layer's dialogs.
    void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
    bool HasDialogColors() const { return dialogBrush_ != nullptr; }
    COLORREF DialogBkColor() const { return dialogBk_; }
    COLORREF DialogTextColor() const { return dialogText_; }
    HBRUSH DialogBkBrush() const { return dialogBrush_; }

  protected:
    int m_exitCode = 0;

  private:
    HBRUSH dialogBrush_ = nullptr;
    COLORREF dialogBk_ = 0;
    COLORREF dialogText_ = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();

// The program's entry: call from WinMain.
int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int showCommand);

// A message box owned by the page or dialog on screen, with the application title as caption.
// The help id is kept for the caller's information only (there is no help file).
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

// The owner for a modal window: the explicit parent when given, else the main window's last
// active popup (the page on screen), else the main window, else none.
HWND AfxSafeOwner(HWND parent);
