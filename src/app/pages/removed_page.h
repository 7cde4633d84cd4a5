// Page 1547, the last page of a completed removal: "has been removed from your computer", and
// below it that a restart completes the removal when files in use are left to the next start. No
// work; OK (next id -1) ends the run, in batch mode by itself.
#pragma once

#include "app/win32/install_page.h"

class RemovedPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    RemovedPage(SetupRun& run, int nextId);

  protected:
    bool OnInitDialog() override;
};
