// Page 1545, the first page of a removal run: says what is about to happen and waits. Continue
// goes on to reading the uninstall log; Cancel Setup leaves at once, without a question, before
// anything is deleted (page 116).
#pragma once

#include "app/win32/install_page.h"

class RemoveConfirmPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    RemoveConfirmPage(SetupRun& run, int nextId);

    // Nothing has been removed yet, so there is nothing to confirm: always true.
    bool ConfirmExit() override;
};
