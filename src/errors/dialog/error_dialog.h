// The error dialog: every exception that reaches the user is shown here, with the caller's
// message (a string-table format and its arguments), the exception's short text and, after
// More>>, its long text and the error-information line "message.cause (class)".
#pragma once

#include <windows.h>

#include <string>

#include "errors/dialog/expanding_dialog.h"
#include "toolkit/win32/gdi.h"

class CException;

class ErrorDialog : public ExpandingDialog {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    ErrorDialog(int messageId, std::string messageText, std::string shortText, std::string longText,
                std::string errorInformation, bool offerCancel, UINT iconId);

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

  private:
    int messageId_;
    std::string messageText_;
    std::string shortText_;
    std::string longText_;
    std::string errorInformation_;
    bool offerCancel_;
    CBrush backgroundBrush_;
    CFont smallFont_;
    UINT iconId_;
};

// Shows the exception under the message text; returns the dialog's result (IDOK or IDCANCEL).
// A toolkit exception is shown as its setup counterpart (ToSetupException), which is deleted
// afterwards; `e` itself stays the caller's.
int ShowException(int messageId, const std::string& messageText, CException* e, bool offerCancel,
                  UINT iconId);
// Informs (one OK button). The message is string `messageId` formatted with the arguments.
void ReportErrorNotice(int messageId, CException* e, ...);
// Asks whether to go on: true for "Continue Operation", false for "Cancel Operation", Escape or
// the close box.
bool ReportErrorAsk(int messageId, CException* e, ...);
// ReportErrorNotice without arguments, then e->Delete(). A report that fails itself can only be
// signalled by a beep; the exception it raised is deleted too. A null `e` does nothing.
void ReportErrorNoticeAndDelete(int messageId, CException* e) noexcept;
// The message text: string `messageId` formatted with the arguments into 512 bytes (a longer
// result is cut at 511 characters, never written past the buffer).
std::string FormatMessageText(int messageId, va_list arguments);
