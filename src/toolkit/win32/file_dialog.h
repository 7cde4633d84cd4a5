// The common open/save file dialog in its older (non-Explorer) style, with a custom template
// from the program's resources and a hook procedure. The hook attaches this object to the
// common dialog's own window, so that the dialog's controls (and the template's extra ones) are
// reached like those of any CDialog, and hands the dialog's messages to the overridables below.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>

#include "toolkit/win32/dialog.h"

class CFileDialog : public CDialog {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // An open (true) or save (false) dialog. Null texts are absent. `flags` are OFN_ flags; the
    // hook flag is added and OFN_EXPLORER is always removed. With OFN_ENABLETEMPLATE set, put the
    // template id into m_ofn.lpTemplateName (SetTemplate) before DoModal.
    CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                DWORD flags, const char* filter, CWnd* parent = nullptr);

    void SetTemplate(UINT templateId);
    void SetInitialDirectory(const std::string& directory) { initialDirectory_ = directory; }

    // Runs the dialog: IDOK when the user confirmed a name, IDCANCEL otherwise (also on failure;
    // CommDlgExtendedError tells which). The common dialog library is loaded from the System
    // directory on first use; when it cannot be, CResourceException.
    INT_PTR DoModal() override;
    // The full file name the dialog ended with.
    std::string GetPathName() const { return fileName_; }

    OPENFILENAMEA m_ofn;

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  protected:
    // WM_INITDIALOG of the common dialog (its own initialisation has run). Default: loads the
    // fields into the controls; returns true to let the system set the focus.
    bool OnInitDialog() override;
    // The OK button. Overrides do their work and then call CFileDialog::OnOK(), which lets the
    // common dialog go on with its own OK handling (checking the file name and ending). An
    // override that does not call it keeps the dialog open.
    void OnOK() override;
    // One of the dialog's lists (file list 1120, directory list 1121) changed its selection;
    // code is CD_LBSELCHANGE and the like. Default: nothing.
    virtual void OnLBSelChangedNotify(UINT listId, UINT currentIndex, UINT code);
    // Any other WM_COMMAND; true when handled (the common dialog then does nothing more).
    // Default: false.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    static UINT_PTR CALLBACK HookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    bool openFileDialog_;
    bool passOkToDialog_ = false;
    std::string initialDirectory_;
    std::string defaultExtension_;
    std::string filter_;
    std::string fileName_;
    char fileBuffer_[MAX_PATH] = {};
};
