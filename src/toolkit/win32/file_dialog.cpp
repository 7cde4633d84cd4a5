/*
 * Runs the system's open and save dialogs in their old-style form, with a hook that lets the
 * object see the dialog's messages. DoModal fills the OPENFILENAME structure, blocks in the
 * library function and stores the chosen path. Meanwhile HookProc attaches the object at
 * WM_INITDIALOG and routes messages to OnMessage, where false lets the common dialog do its own
 * work. SetTemplate has to come before DoModal.
 */
#include "toolkit/win32/file_dialog.h"

#include <cstring>

#include "toolkit/exceptions.h"
#include "toolkit/win32/escaped_exception.h"
#include "toolkit/win32/system_program.h"
#include "toolkit/win32/win_app.h"

const CRuntimeClass CFileDialog::runtimeClass = {"CFileDialog", &CDialog::runtimeClass};

namespace {

UINT SelectionChangeMessage() {
    // The number is assigned at run time, so OnMessage compares it with an if; it cannot be a case
    // label.
    static const UINT message = RegisterWindowMessageA(LBSELCHSTRINGA);
    return message;
}

using FileNameFunction = BOOL(WINAPI*)(LPOPENFILENAMEA);

// The common dialog library is loaded when a dialog first needs it, from the System directory by
// full path: a static import would be resolved before any code runs, by the default search that
// looks beside the program first, and it pulls in the shell's libraries.
FileNameFunction DialogFunction(bool open) {
    // Loading is tried once per process, and a failure is remembered as well.
    static const HMODULE library = LoadSystemLibrary("comdlg32.dll");
    if (library == nullptr) return nullptr;
    return reinterpret_cast<FileNameFunction>(reinterpret_cast<void*>(
        GetProcAddress(library, open ? "GetOpenFileNameA" : "GetSaveFileNameA")));
}

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                         DWORD flags, const char* filter, CWnd* parent)
    : CDialog(0, parent),
      openFileDialog_(openFileDialog),
      defaultExtension_(defaultExtension != nullptr ? defaultExtension : ""),
      filter_(filter != nullptr ? filter : "") {
    std::memset(&m_ofn, 0, sizeof m_ofn);
    m_ofn.lStructSize = sizeof m_ofn;
    // With a hook and without OFN_EXPLORER the system shows the old-style dialog, whose own
    // messages reach the hook.
    m_ofn.Flags = (flags | OFN_ENABLEHOOK) & ~static_cast<DWORD>(OFN_EXPLORER);
    if (fileName != nullptr) lstrcpynA(fileBuffer_, fileName, sizeof fileBuffer_);
    // A filter of the "text|pattern|" form becomes the NUL-separated list the dialog wants.
    for (char& c : filter_) {
        if (c == '|') c = '\0';
    }
}

void CFileDialog::SetTemplate(UINT templateId) {
    m_templateId = templateId;
    // The dialog uses this name only when Flags contains OFN_ENABLETEMPLATE, which is left to the
    // caller.
    m_ofn.lpTemplateName = MAKEINTRESOURCEA(templateId);
}

INT_PTR CFileDialog::DoModal() {
    m_modal = true;
    m_ofn.hwndOwner = AfxSafeOwner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
    m_ofn.hInstance = AfxGetInstanceHandle();
    // The pointers into members are taken just before the call, so they match the strings' current
    // contents.
    m_ofn.lpstrFile = fileBuffer_;
    m_ofn.nMaxFile = sizeof fileBuffer_;
    m_ofn.lpstrDefExt = defaultExtension_.empty() ? nullptr : defaultExtension_.c_str();
    m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
    m_ofn.lpstrInitialDir = initialDirectory_.empty() ? nullptr : initialDirectory_.c_str();
    // Repeats the constructor's masking, so a change of flags in between cannot switch the hook
    // off.
    m_ofn.Flags = (m_ofn.Flags | OFN_ENABLEHOOK) & ~static_cast<DWORD>(OFN_EXPLORER);
    m_ofn.lpfnHook = &CFileDialog::HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);

    FileNameFunction run = DialogFunction(openFileDialog_);
    if (run == nullptr) {
        // Reset before the throw, so the object does not keep claiming to be modal.
        m_modal = false;
        AfxThrowResourceException();
    }
    BOOL confirmed = run(&m_ofn);
    // Covers a window whose WM_NCDESTROY did not reach the hook; otherwise the object would stay
    // attached to a dead handle.
    if (m_hWnd != nullptr) DetachAfterDestroy();
    m_modal = false;
    // Zero stands for cancelling and for a dialog error alike; fileName_ keeps its earlier value.
    if (!confirmed) return IDCANCEL;
    fileName_ = fileBuffer_;
    return IDOK;
}

bool CFileDialog::OnInitDialog() {
    return CDialog::OnInitDialog();
}

void CFileDialog::OnOK() {
    // Lets the common dialog process OK. An override that returns without setting this flag keeps
    // the dialog open.
    passOkToDialog_ = true;
}

void CFileDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {}

bool CFileDialog::OnCommand(WPARAM, LPARAM) {
    return false;
}

bool CFileDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == SelectionChangeMessage()) {
        OnLBSelChangedNotify(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        // Reported as unhandled even after the notification, so the common dialog still reacts to
        // the selection.
        return false;
    }
    switch (message) {
        case WM_INITDIALOG:
            *result = OnInitDialog() ? TRUE : FALSE;
            return true;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // Cleared before each OnOK, so that an earlier approval does not carry over to
                // this click.
                passOkToDialog_ = false;
                OnOK();
                if (passOkToDialog_) return false;
                *result = TRUE;
                return true;
            }
            // Cancel goes straight to the common dialog, without calling OnCancel or OnCommand.
            if (LOWORD(wParam) == IDCANCEL) return false;
            if (!OnCommand(wParam, lParam)) return false;
            *result = TRUE;
            return true;
        default:
            return false;
    }
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CFileDialog* dialog = static_cast<CFileDialog*>(FromHandlePermanent(hwnd));
    if (dialog == nullptr && message == WM_INITDIALOG) {
        const OPENFILENAMEA* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        // In a hook the lParam of WM_INITDIALOG is the OPENFILENAME structure; the object pointer
        // comes from its lCustData.
        dialog = reinterpret_cast<CFileDialog*>(ofn->lCustData);
        if (dialog != nullptr) dialog->Attach(hwnd);
    }
    if (dialog == nullptr) return 0;
    LRESULT result = 0;
    bool handled = DispatchGuarded(*dialog, hwnd, message, wParam, lParam, &result);
    // PostNcDestroy is not called here, because DoModal still uses the object after the dialog
    // closes.
    if (message == WM_NCDESTROY && dialog->m_hWnd != nullptr) dialog->DetachAfterDestroy();
    // A nonzero value makes the common dialog skip the message, so a handled message with result 0
    // looks the same as an unhandled one.
    return handled ? static_cast<UINT_PTR>(result) : 0;
}
