#include "errors/dialog/expanding_dialog.h"

#include <string>

#include "resources/resource_ids.h"
#include "toolkit/win32/data_exchange.h"

const CRuntimeClass ExpandingDialog::runtimeClass = {"ExpandingDialog", &CDialog::runtimeClass};

ExpandingDialog::ExpandingDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void ExpandingDialog::InitExpanding() {
    GetWindowRect(m_hWnd, &fullRect_);
    // Toggle leaves the form named by expanded_, so setting it to true makes this first call
    // produce the compact form.
    expanded_ = true;
    Toggle();
}

void ExpandingDialog::Toggle() {
    RECT current;
    GetWindowRect(m_hWnd, &current);
    int width = 0;
    int height = 0;
    RECT visible;
    if (expanded_) {
        RECT marker = {};
        HWND markerWindow = GetDlgItem(m_hWnd, IDC_ERROR_COMPACT_MARKER);
        if (markerWindow != nullptr) {
            GetWindowRect(markerWindow, &marker);
            MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&marker), 2);
        }
        RECT target = {0, 0, marker.right, marker.bottom};
        AdjustWindowRectEx(&target, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
        width = target.right - target.left;
        height = target.bottom - target.top;
        visible = target;
        MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&visible), 2);
    } else {
        width = fullRect_.right - fullRect_.left;
        height = fullRect_.bottom - fullRect_.top;
        visible = current;
    }
    SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        POINT topLeft = {rect.left, rect.top};
        POINT bottomRight = {rect.right, rect.bottom};
        bool inside = PtInRect(&visible, topLeft) && PtInRect(&visible, bottomRight);
        if (!inside) EnableWindow(child, expanded_ ? FALSE : TRUE);
    }
    expanded_ = !expanded_;
}

void ExpandingDialog::OnMore() {
    Toggle();
    HWND button = GetDlgItem(m_hWnd, IDC_ERROR_MORE);
    if (button == nullptr) return;
    std::string caption = GetWindowString(button);
    const char* from = expanded_ ? ">>" : "<<";
    const char* to = expanded_ ? "<<" : ">>";
    std::string::size_type at = caption.find(from);
    if (at == std::string::npos) return;
    caption.replace(at, 2, to);
    SetWindowTextA(button, caption.c_str());
}

bool ExpandingDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_ERROR_MORE && HIWORD(wParam) == BN_CLICKED) {
        OnMore();
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}
