/*
 * Runs dialogs from resource templates, modal or modeless, through one static procedure. DoModal
 * and Create pass the object along as the creation parameter; DialogProc attaches it at
 * WM_INITDIALOG and from then on sends the window's messages through DispatchGuarded to OnMessage,
 * which calls the virtual handlers. Fields are loaded at initialisation and read back by OnOK,
 * both through UpdateData and DoDataExchange. At WM_NCDESTROY the object is detached and may
 * delete itself.
 */
#include "toolkit/win32/dialog.h"

#include <algorithm>
#include <vector>

#include "toolkit/win32/escaped_exception.h"
#include "toolkit/win32/win_app.h"

const CRuntimeClass CDialog::runtimeClass = {"CDialog", &CWnd::runtimeClass};

namespace {

// Holds the modeless windows from WM_INITDIALOG to WM_NCDESTROY. As a local static it is built on
// first use, independent of the order in which other files' globals are set up.
std::vector<HWND>& ModelessDialogs() {
    static std::vector<HWND> dialogs;
    return dialogs;
}

// Messages whose result a dialog procedure returns directly instead of in DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
            return true;
        default:
            return false;
    }
}

bool IsEditControl(HWND hwnd) {
    char name[16] = {};
    // A longer class name is cut to 15 characters, which still cannot equal "Edit".
    GetClassNameA(hwnd, name, sizeof name);
    return lstrcmpiA(name, "Edit") == 0;
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

INT_PTR CDialog::DoModal() {
    // Set before the call, because DialogProc reads it at WM_INITDIALOG, while DialogBoxParamA is
    // still running.
    m_modal = true;
    HWND owner = AfxSafeOwner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
    INT_PTR result = DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_templateId), owner,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    m_modal = false;
    return result;
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_pParentWnd = parent;
    m_modal = false;
    // Without a parent the main window becomes the owner, if there is one; DoModal asks
    // AfxSafeOwner instead.
    HWND owner = parent != nullptr
                     ? parent->m_hWnd
                     : (AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr);
    HWND hwnd = CreateDialogParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(templateId), owner,
                                   &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    return hwnd != nullptr;
}

bool CDialog::IsModelessDialog(HWND hwnd) {
    const std::vector<HWND>& dialogs = ModelessDialogs();
    return std::find(dialogs.begin(), dialogs.end(), hwnd) != dialogs.end();
}

bool CDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(m_hWnd, saveAndValidate);
    DoDataExchange(dx);
    return dx.Succeeded();
}

void CDialog::EndDialog(int result) {
    if (m_modal) {
        ::EndDialog(m_hWnd, result);
    } else {
        // A modeless dialog is only hidden and the result is dropped. Its window still exists, so
        // IsModelessDialog stays true for it.
        ShowWindow(m_hWnd, SW_HIDE);
    }
}

void CDialog::CenterWindow(HWND alternateOwner) {
    HWND owner = alternateOwner != nullptr ? alternateOwner : GetWindow(m_hWnd, GW_OWNER);
    RECT area;
    // The order of the tests matters: `area` is filled only when GetWindowRect is reached and
    // succeeds. Whenever the whole condition is false, the work area overwrites it.
    bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner) &&
                     GetWindowRect(owner, &area) && !IsRectEmpty(&area);
    if (!overOwner) {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT self;
    GetWindowRect(m_hWnd, &self);
    int width = self.right - self.left;
    int height = self.bottom - self.top;
    // For an area from 0 to 1920 and a width of 400, x is (1920 - 400) / 2 = 760. A dialog wider
    // than the area gets a negative offset and sticks out equally on both sides.
    int x = area.left + ((area.right - area.left) - width) / 2;
    int y = area.top + ((area.bottom - area.top) - height) / 2;
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    // When a control is missing the dialog stays open, without a message.
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::OnCommand(WPARAM wParam, LPARAM) {
    // Only the low word, the id, is examined; the notification code in the high word is ignored.
    switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        default:
            return false;
    }
}

void CDialog::DoDataExchange(DataExchange&) {}

bool CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_INITDIALOG:
            *result = OnInitDialog() ? TRUE : FALSE;
            return true;
        case WM_COMMAND:
            // Returning false leaves the command to the system's default dialog handling.
            if (!OnCommand(wParam, lParam)) return false;
            *result = 0;
            return true;
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC: {
            CWinApp* app = AfxGetApp();
            if (app == nullptr || !app->HasDialogColors()) return false;
            HWND control = reinterpret_cast<HWND>(lParam);
            // Read-only and disabled edit controls also send WM_CTLCOLORSTATIC; they keep the
            // system's colours.
            if (message == WM_CTLCOLORSTATIC && IsEditControl(control)) return false;
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, app->DialogBkColor());
            SetTextColor(dc, app->DialogTextColor());
            *result = reinterpret_cast<LRESULT>(app->DialogBkBrush());
            return true;
        }
        default:
            return false;
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog = static_cast<CDialog*>(FromHandlePermanent(hwnd));
    // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG. No object is attached yet,
    // so they get FALSE and default handling.
    if (dialog == nullptr && message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CDialog*>(lParam);
        if (dialog != nullptr) {
            dialog->Attach(hwnd);
            if (!dialog->m_modal) ModelessDialogs().push_back(hwnd);
        }
    }
    if (dialog == nullptr) return FALSE;

    LRESULT result = 0;
    bool handled = DispatchGuarded(*dialog, hwnd, message, wParam, lParam, &result);
    if (message == WM_NCDESTROY) {
        std::vector<HWND>& dialogs = ModelessDialogs();
        dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), hwnd), dialogs.end());
        // Detaching comes before PostNcDestroy, because the object may no longer exist after it.
        dialog->DetachAfterDestroy();
        dialog->PostNcDestroy();  // may delete the object: nothing touches it afterwards
        return FALSE;
    }
    // The handler may have destroyed the dialog (and the object with it): only hwnd is used here.
    if (!handled) return FALSE;
    if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
    // For other messages the return value only says "handled"; the system fetches the actual
    // result from this window slot.
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}
