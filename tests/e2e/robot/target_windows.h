// Finding and reading the windows of the program under test from another process.
#pragma once

#include <windows.h>

#include <string>

// Shell-style pattern: '*' any run of characters, '?' one character; everything else literally.
bool MatchPattern(const char* pattern, const char* text);

// The text of a window of another process (WM_GETTEXT, with a timeout so that a busy target
// cannot hang the robot).
std::string WindowText(HWND hwnd);

// A visible top-level dialog (#32770) of the process with exactly this caption; when id is not
// 0, it must also hold a child with that id (-1 for the unnamed statics) whose text matches the
// pattern. Null when there is none.
HWND FindDialog(DWORD processId, const std::string& caption, int id, const std::string& pattern);

// A child of the window with the id whose text matches the pattern; with an empty pattern the
// first child with the id.
HWND FindChild(HWND parent, int id, const std::string& pattern);

// The visible top-level window of the process whose class the toolkit registered for the main
// window (it starts with "TandrilWnd").
HWND FindMainWindow(DWORD processId);
// A visible top-level dialog of the process with a width and a height, or null.
HWND FindSizedDialog(DWORD processId);
