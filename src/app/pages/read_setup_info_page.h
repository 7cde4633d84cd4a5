// Page 114: reads the profile (in a removal run the uninstall log) into the application's five
// tables, letting window messages run between them, and moves on by itself. A removal run also
// takes the Program Manager group from the log (the default group when the log names none).
#pragma once

#include "app/win32/install_page.h"

class ReadSetupInfoPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    ReadSetupInfoPage(SetupRun& run, int nextId);

    // Loads destinations, groups, targets, source files and diskettes; returns nextId. A missing
    // or damaged profile throws (the page base reports it and shows page 116).
    int DoWork() override;
    bool RunsWithoutWindow() const override { return true; }
};
