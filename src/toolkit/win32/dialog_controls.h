// Reading and writing the controls of a dialog by id.
#pragma once

#include <windows.h>

#include <string>

// The control's window text into `text`; `text` is left alone when there is no such control.
void GetDlgItemString(HWND dialog, int id, std::string& text);
// The text of the list box's selected item; empty when nothing is selected.
void GetListSelectionText(HWND dialog, int id, std::string& text);
// Formats the arguments (C library rules) into a 512-byte buffer and sets the control's text. A
// longer result is cut at 511 characters.
void SetDlgItemFormat(HWND dialog, int id, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Sends WM_SETFONT (the font, or 0 for the system font) with redraw to the control, when it
// exists.
void SetDlgItemFont(HWND dialog, int id, HFONT font);
// The control's window, or null.
HWND GetDlgItemWindow(HWND dialog, int id);
