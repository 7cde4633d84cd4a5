// Finding and reading the windows of the program under test from another process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Shell-style pattern: '*' any run of characters, '?' one character; everything else literally.
bool MatchPattern(const char* pattern, const char* text);

// The text of a window of another process (WM_GETTEXT, with a timeout so that a busy target
// cannot hang the robot).
std::string WindowText(HWND hwnd);

// The text the window system keeps for a window, read without a message to its program (so it
// can be read while the program is suspended).
std::string StoredText(HWND hwnd);

// A visible top-level dialog (#32770) of the process (0: of any process) with exactly this caption;
// when id is not 0, it must also hold a child with that id (-1 for the unnamed statics) whose text
// matches the pattern. Null when there is none. `stored`: children's texts are read with
// StoredText.
HWND FindDialog(DWORD processId, const std::string& caption, int id, const std::string& pattern,
                bool stored = false);

// A child of the window with the id whose text matches the pattern; with an empty pattern the
// first child with the id.
HWND FindChild(HWND parent, int id, const std::string& pattern, bool stored = false);

// What the dialog's client area shows on the screen: whether it looks painted (mostly a light
// grey face with some dark pixels, text, on it) and a checksum of its pixels. `uncovered`: the
// middle of the dialog is not under another window.
struct ScreenLook {
    bool uncovered = false;
    bool painted = false;
    unsigned long checksum = 0;
    RECT area = {};  // the client area on the screen
};
ScreenLook LookAt(HWND dialog);

// A copy of the whole screen, to tell later what a part of it showed then.
class ScreenCopy {
  public:
    bool Take();
    bool Taken() const { return !pixels_.empty(); }
    // The checksum LookAt gives for the same pixels of that area; 0 when it lies off the copy.
    unsigned long Checksum(const RECT& area) const;

  private:
    std::vector<DWORD> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// The visible top-level window of the process whose class the toolkit registered for the main
// window (it starts with "TandrilWnd").
HWND FindMainWindow(DWORD processId);
// A visible top-level dialog of the process with a width and a height, or null.
HWND FindSizedDialog(DWORD processId);
