// Page 1551, the one page of a verify run (option V) after the log is read: checks every file the
// uninstall log lists and shows what is missing or changed, or that all files are intact, with a
// note when the log allows a check of presence only. Every file's verdict goes to the run log.
// OK (next id -1) ends the run, in batch mode by itself; differences found give their exit code.
#pragma once

#include "app/win32/install_page.h"

class VerifyPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    VerifyPage(SetupRun& run, int nextId);

    int DoWork() override;
};
