/*
 * Moves text and selection indexes between dialog controls and fields, in the direction the
 * DataExchange was built with. The DDX functions get their control through Control; a missing id
 * marks the whole exchange as failed, but the field stays untouched and later transfers still run.
 * The list box methods send messages to a window handle the wrapper does not own.
 */
#include "toolkit/win32/data_exchange.h"

#include <vector>

HWND DataExchange::Control(int id) {
    HWND control = GetDlgItem(dialog_, id);
    if (control == nullptr) succeeded_ = false;
    return control;
}

std::string GetWindowString(HWND hwnd) {
    int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return std::string();
    // One byte more than the text, for the terminating NUL that GetWindowTextA writes.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    int copied = GetWindowTextA(hwnd, buffer.data(), length + 1);
    // Uses the count really copied, since the length asked for beforehand may be larger than the
    // text.
    return std::string(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

int CListBox::AddString(const char* text) {
    // Gives the new item's index, or a negative LB_ERR or LB_ERRSPACE.
    return static_cast<int>(SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void CListBox::ResetContent() {
    SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0);
}

int CListBox::GetCount() const {
    return static_cast<int>(SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0));
}

int CListBox::GetCurSel() const {
    return static_cast<int>(SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0));
}

int CListBox::SetCurSel(int index) {
    return static_cast<int>(SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

std::string CListBox::GetText(int index) const {
    LRESULT length = SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // LB_ERR is the answer for an index out of range, and must be caught before it becomes a
    // buffer size.
    if (length == LB_ERR || length < 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    LRESULT copied = SendMessageA(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(buffer.data()));
    if (copied == LB_ERR || copied < 0) return std::string();
    return std::string(buffer.data(), static_cast<size_t>(copied));
}

void DDX_Text(DataExchange& dx, int id, std::string& value) {
    HWND control = dx.Control(id);
    if (control == nullptr) return;
    if (dx.IsSaving()) {
        value = GetWindowString(control);
    } else {
        SetWindowTextA(control, value.c_str());
    }
}

void DDX_LBIndex(DataExchange& dx, int id, int& index) {
    HWND control = dx.Control(id);
    if (control == nullptr) return;
    if (dx.IsSaving()) {
        index = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
    } else {
        // An index of -1 clears the selection, matching the LB_ERR (-1) that saving stores when
        // nothing is selected.
        SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_Control(DataExchange& dx, int id, CListBox& listBox) {
    HWND control = dx.Control(id);
    // Attaches only while loading; a saving pass just checks that the control exists.
    if (control != nullptr && !dx.IsSaving()) listBox.m_hWnd = control;
}
