/*
 * Looks up dialog controls by id to read or change their text, selection or font, and tolerates
 * ids that find no control.
 */
#include "toolkit/win32/dialog_controls.h"

#include <cstdarg>
#include <cstdio>

#include "toolkit/win32/data_exchange.h"

void GetDlgItemString(HWND dialog, int id, std::string& text) {
    HWND control = GetDlgItem(dialog, id);
    if (control != nullptr) text = GetWindowString(control);
}

void GetListSelectionText(HWND dialog, int id, std::string& text) {
    // A temporary wrapper around a borrowed handle; it has no destructor that would close the
    // window.
    CListBox list;
    list.m_hWnd = GetDlgItem(dialog, id);
    // Cleared first, so a missing list also gives empty text, whereas GetDlgItemString leaves the
    // old text in place.
    text.clear();
    if (list.m_hWnd == nullptr) return;
    int selected = list.GetCurSel();
    if (selected != LB_ERR) text = list.GetText(selected);
}

void SetDlgItemFormat(HWND dialog, int id, const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // After a failed format the buffer's content is unreliable, so the control is given empty
    // text.
    if (length < 0) buffer[0] = '\0';
    SetDlgItemTextA(dialog, id, buffer);
}

void SetDlgItemFont(HWND dialog, int id, HFONT font) {
    HWND control = GetDlgItem(dialog, id);
    if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

HWND GetDlgItemWindow(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}
