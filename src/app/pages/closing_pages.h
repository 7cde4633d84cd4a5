// The two pages that end a run: 115 after a completed install, 116 after an abandoned or failed
// one. Neither has work; OK (next id -1) ends the run, in batch mode by itself.
#pragma once

#include "app/win32/install_page.h"

class CompletePage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    CompletePage(SetupRun& run, int nextId);
    bool OnlyMovesOn() const override { return true; }
};

class NotInstalledPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
    NotInstalledPage(SetupRun& run, int nextId);
    bool OnlyMovesOn() const override { return true; }
};
