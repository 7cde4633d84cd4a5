// Modal and modeless dialogs from templates of the program's resources. One static dialog
// procedure serves them all: the object pointer travels in the lParam of DialogBoxParam or
// CreateDialogParam, is stored at WM_INITDIALOG, and every message goes to the object's
// OnMessage, whose CDialog version unpacks the few that dialogs handle (OnInitDialog, OnOK,
// OnCancel, OnCommand).
#pragma once

#include <windows.h>

#include "toolkit/win32/data_exchange.h"
#include "toolkit/win32/wnd.h"

class CDialog : public CWnd {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // A dialog of the template with this id. Without a parent the owner is the window on screen
    // in front of the main window (AfxSafeOwner).
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);

    // Runs the dialog modally; returns the EndDialog result, or -1 when it could not be created.
    virtual INT_PTR DoModal();
    // Creates the dialog as a modeless window; false when that fails. The layer's message loop
    // gives it dialog keyboard handling.
    bool Create(UINT templateId, CWnd* parent = nullptr);

    // Transfers data between fields and controls through DoDataExchange. False when a control
    // the exchange names is missing.
    bool UpdateData(bool saveAndValidate = true);
    void EndDialog(int result);
    // Centres the dialog over `alternateOwner` or, when none, over its owner; over the screen's
    // work area when the owner is hidden, minimised or has no size (a batch-mode page).
    void CenterWindow(HWND alternateOwner = nullptr);

    UINT TemplateId() const { return m_templateId; }
    bool IsModal() const { return m_modal; }

    // True for the window of a modeless dialog of this layer that is still open.
    static bool IsModelessDialog(HWND hwnd);

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  protected:
    // WM_INITDIALOG: loads the fields into the controls; true lets the system set the focus.
    virtual bool OnInitDialog();
    // Button 1 (and Enter): modal dialogs read their controls back and end with IDOK.
    virtual void OnOK();
    // Button 2, Escape and the close box: modal dialogs end with IDCANCEL.
    virtual void OnCancel();
    // WM_COMMAND: id 1 calls OnOK, id 2 OnCancel; true when handled. Derived classes handle their
    // own commands and pass the rest on.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // The field <-> control transfers of the dialog; the base has none.
    virtual void DoDataExchange(DataExchange& dx);

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_templateId;
    CWnd* m_pParentWnd;
    bool m_modal = false;
};
