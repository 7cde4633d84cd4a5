// Field <-> control transfers of a dialog (its DoDataExchange). One DataExchange object runs one
// direction: loading the fields into the controls, or reading the controls back into the fields.
#pragma once

#include <windows.h>

#include <string>

class DataExchange {
  public:
    DataExchange(HWND dialog, bool saveAndValidate)
        : dialog_(dialog), saveAndValidate_(saveAndValidate) {}

    HWND Dialog() const { return dialog_; }
    bool IsSaving() const { return saveAndValidate_; }
    // False once a transfer named a control that the dialog does not have.
    bool Succeeded() const { return succeeded_; }

    // The control, or null (and the exchange marked failed) when the dialog has none with the id.
    HWND Control(int id);

  private:
    HWND dialog_;
    bool saveAndValidate_;
    bool succeeded_ = true;
};

// A list box of a dialog, attached by DDX_Control.
class CListBox {
  public:
    HWND m_hWnd = nullptr;

    int AddString(const char* text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    // The item's text, or empty for an index out of range.
    std::string GetText(int index) const;
};

// An edit's (or any control's) window text and a text field.
void DDX_Text(DataExchange& dx, int id, std::string& value);
// A list box's selection index (-1 none) and an int field.
void DDX_LBIndex(DataExchange& dx, int id, int& index);
// Attaches the wrapper to the control when loading.
void DDX_Control(DataExchange& dx, int id, CListBox& listBox);

// The window text of a window.
std::string GetWindowString(HWND hwnd);
