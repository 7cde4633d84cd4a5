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
};
