#include "errors/dialog/error_dialog.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "toolkit/win32/point_size_font.h"
#include "errors/setup_exceptions.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "toolkit/exceptions.h"
#include "toolkit/win32/escaped_exception.h"

const CRuntimeClass ErrorDialog::runtimeClass = {"ErrorDialog", &ExpandingDialog::runtimeClass};

namespace {

const UINT kExclamationIcon = 32515;

}  // namespace

ErrorDialog::ErrorDialog(int messageId, std::string messageText, std::string shortText,
                         std::string longText, std::string errorInformation, bool offerCancel,
                         UINT iconId)
    : ExpandingDialog(IDD_ERROR),
      messageId_(messageId),
      messageText_(std::move(messageText)),
      shortText_(std::move(shortText)),
      longText_(std::move(longText)),
      errorInformation_(std::move(errorInformation)),
      offerCancel_(offerCancel),
      iconId_(iconId) {
    backgroundBrush_.Attach(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    MakePointSizeFont(&smallFont_, nullptr, "Arial", 8, false, false);
}

void ErrorDialog::DoDataExchange(DataExchange& dx) {
    ExpandingDialog::DoDataExchange(dx);
    if (dx.IsSaving()) return;
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(iconId_));
    SendDlgItemMessageA(m_hWnd, IDC_ERROR_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    DDX_Text(dx, IDC_ERROR_MESSAGE, messageText_);
    DDX_Text(dx, IDC_ERROR_SHORT_TEXT, shortText_);
    DDX_Text(dx, IDC_ERROR_LONG_TEXT, longText_);
    DDX_Text(dx, IDC_ERROR_INFORMATION, errorInformation_);
}

bool ErrorDialog::OnInitDialog() {
    ExpandingDialog::OnInitDialog();
    InitExpanding();
    if (offerCancel_) {
        SetDlgItemTextA(m_hWnd, IDOK, LoadResourceString(IDS_CONTINUE_OPERATION).c_str());
        SetDlgItemTextA(m_hWnd, IDCANCEL, LoadResourceString(IDS_CANCEL_OPERATION).c_str());
    } else {
        ShowWindow(GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    }
    // There is no help file: the Help button is neither shown nor reachable.
    HWND help = GetDlgItem(m_hWnd, IDC_ERROR_HELP);
    ShowWindow(help, SW_HIDE);
    EnableWindow(help, FALSE);
    SendDlgItemMessageA(m_hWnd, IDC_ERROR_INFORMATION, WM_SETFONT,
                        reinterpret_cast<WPARAM>(smallFont_.GetSafeHandle()), TRUE);
    SendDlgItemMessageA(m_hWnd, IDC_ERROR_LONG_TEXT, WM_SETFONT,
                        reinterpret_cast<WPARAM>(smallFont_.GetSafeHandle()), TRUE);
    CenterWindow();
    return true;
}

bool ErrorDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT) &&
        GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == IDC_ERROR_LONG_TEXT) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        *result = reinterpret_cast<LRESULT>(backgroundBrush_.GetSafeHandle());
        return true;
    }
    return ExpandingDialog::OnMessage(message, wParam, lParam, result);
}

int ShowException(int messageId, const std::string& messageText, CException* e, bool offerCancel,
                  UINT iconId) {
    // Owns the counterpart made for a toolkit exception and must live until ErrorInformation has
    // read it; it stays empty when `e` is already a setup exception.
    OwnedSetupException converted;
    CXException* shown = AsSetupException(e, &converted);
    shown->PrepareErrorTexts();
    ErrorDialog dialog(messageId, messageText, ErrorTexts::shortText, ErrorTexts::longText,
                       ErrorInformation(messageId, *shown), offerCancel, iconId);
    return static_cast<int>(dialog.DoModal());
}

std::string FormatMessageText(int messageId, va_list arguments) {
    std::string format = LoadResourceString(static_cast<unsigned>(messageId));
    char buffer[512];
    int length = std::vsnprintf(buffer, sizeof buffer, format.c_str(), arguments);
    // A negative length means that formatting failed and the buffer cannot be relied on, so the
    // message is left empty.
    if (length < 0) return std::string();
    return std::string(buffer);
}

void ReportErrorNotice(int messageId, CException* e, ...) {
    va_list arguments;
    va_start(arguments, e);
    std::string text = FormatMessageText(messageId, arguments);
    va_end(arguments);
    ShowException(messageId, text, e, false, kExclamationIcon);
}

void ReportErrorNoticeAndDelete(int messageId, CException* e) noexcept {
    if (e == nullptr) return;
    try {
        // No arguments are passed on, so string `messageId` must not contain a conversion that
        // expects one. Nothing may escape this noexcept function, hence the catch-all; `e` is
        // deleted after either outcome.
        ReportErrorNotice(messageId, e);
    } catch (...) {
        CException* nested = CurrentExceptionAsToolkitException();
        if (nested != nullptr) nested->Delete();
        MessageBeep(MB_ICONHAND);
    }
    e->Delete();
}

bool ReportErrorAsk(int messageId, CException* e, ...) {
    va_list arguments;
    va_start(arguments, e);
    std::string text = FormatMessageText(messageId, arguments);
    va_end(arguments);
    return ShowException(messageId, text, e, true, kExclamationIcon) == IDOK;
}
