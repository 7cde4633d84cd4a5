// Page 104 ("Select Directory"): the product's main directory (destination 0). It offers the
// profile's relative directory on the Windows drive; Continue creates the location with its
// parents when needed, resolves every destination from it and selects the groups of the install;
// Browse picks a directory with DirectoryBrowseDialog.
#pragma once

#include <string>

#include "app/win32/install_page.h"

class SelectDirectoryPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    SelectDirectoryPage(SetupRun& run, int nextId);

    // Exchanged with edit 1001.
    std::string location;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(DataExchange& dx) override;

  private:
    void OnBrowse();
};
