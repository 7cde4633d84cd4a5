// Page 102: the licence agreement. "&Agree" goes on to reading the profile, "&Disagree" asks
// whether to leave the setup.
#pragma once

#include "app/win32/install_page.h"

class WelcomePage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    WelcomePage(SetupRun& run, int nextId);
    bool OnlyMovesOn() const override { return true; }

  protected:
    // The base's, then the licence text into edit 1016.
    bool OnInitDialog() override;
};
