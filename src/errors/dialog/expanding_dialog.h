// A modal dialog with a compact and a full form. The compact form ends at the bottom-right corner
// of the hidden marker control (IDC_ERROR_COMPACT_MARKER); the More button (IDC_ERROR_MORE)
// switches between the forms. Controls
// outside the compact form are disabled while it is compact, so the keyboard cannot reach them.
#pragma once

#include <windows.h>

#include "toolkit/win32/dialog.h"

class ExpandingDialog : public CDialog {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    explicit ExpandingDialog(UINT templateId, CWnd* parent = nullptr);

    bool IsExpanded() const { return expanded_; }
    // Switches to the other form: resizes the dialog without moving it and disables (compact) or
    // enables (full) the controls outside the compact form.
    void Toggle();

  protected:
    // The initialisation step, after the dialog's own: remembers the full size and opens compact.
    void InitExpanding();
    // The More button: Toggle, then ">>" in its caption becomes "<<" (and back).
    void OnMore();
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    bool expanded_ = true;
    RECT fullRect_ = {};
};
