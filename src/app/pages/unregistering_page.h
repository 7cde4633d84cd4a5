// Page 1550: deletes the product's App Paths entry and its entry in the system's list of
// removable programs, then moves on by itself. The install-root value stays. Registry failures
// are not reported.
#pragma once

#include "app/win32/install_page.h"

class UnregisteringPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    UnregisteringPage(SetupRun& run, int nextId);

    // Returns nextId.
    int DoWork() override;
};
