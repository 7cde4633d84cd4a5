// Page 106 ("Select Program Manager Group"): the group that receives the product's program items,
// a new one typed into edit 1006 or an existing one chosen from list 1007 (the Program Manager's
// groups). Typing selects "Create new group", choosing from the list "Use existing group".
#pragma once

#include "app/win32/install_page.h"

class SelectGroupPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    SelectGroupPage(SetupRun& run, int nextId);

    // Attached to list box 1007.
    CListBox groupList;

    // In batch mode the group is the default one (or the one an option chose): nothing of the
    // window is read.
    bool RunsWithoutWindow() const override { return true; }

  protected:
    void AcceptWithoutWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(DataExchange& dx) override;
};
