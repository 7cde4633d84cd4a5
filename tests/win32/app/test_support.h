// Shared pieces of the shell tests: the application object, an answerer for modal dialogs, and a
// main window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/win32/setup_app.h"

SetupApp& TestApp();

// While it lives, runs `action` once on each visible dialog of this thread with the caption,
// from a thread timer, so that it also runs inside modal loops.
class DialogAnswerer {
  public:
    DialogAnswerer(std::string caption, std::function<void(HWND)> action);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

    int Answered() const { return answered_; }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    std::string caption_;
    std::function<void(HWND)> action_;
    UINT_PTR timer_;
    HWND last_ = nullptr;
    int answered_ = 0;
};

// A plain frame window made the application's main window; destroyed (if still there) at the end.
class TestMainWindow {
  public:
    TestMainWindow();
    ~TestMainWindow();
    HWND Handle() const { return hwnd_; }
    bool Exists() const { return IsWindow(hwnd_) != FALSE; }

  private:
    HWND hwnd_ = nullptr;
};

// The text of a dialog's control.
std::string ControlText(HWND dialog, int id);
// Removes a pending WM_QUIT; true when there was one.
bool TakeQuit(int* code = nullptr);
