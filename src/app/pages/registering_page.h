// RegisteringPage (1549): "Registering components..." while the product's registry entries are
// written, each change journaled first; then straight on to the next page. A registry failure
// never stops the install.
#pragma once

#include "app/win32/install_page.h"

class RegisteringPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    RegisteringPage(SetupRun& run, int nextId);

    // Registers the product in the install directory (destination 0); returns nextId.
    int DoWork() override;
    bool RunsWithoutWindow() const override { return true; }
};

// The product's registry entries for the install directory (destination 0) of the run, each
// change journaled first. With `keepInstallDate` an Uninstall entry that has its install date
// keeps it (a repair writes the entries again).
void RegisterInstalledProduct(SetupRun& run, bool keepInstallDate);
