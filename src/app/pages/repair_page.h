// Page 1552, the one page of a repair run (option R) after the log is read: verifies every file
// the uninstall log lists, reads those that are missing or changed back from the diskettes that
// hold them (no other diskette is asked for), and puts them in place as the copy page does, its
// gauge and diskette prompt with them, journaled. Then the program items that are gone and the
// registry entries are written again. The page lists what was repaired and what is still wrong;
// OK ends the run, in batch mode by itself. A repair that stops (Cancel, a diskette refused or
// missing, damaged media) is undone from the journal and ends on page 116.
#pragma once

#include "app/pages/copy_page.h"

class RepairPage : public CopyPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    RepairPage(SetupRun& run, int nextId);

    // Returns 0 to wait for OK, or 116 after a stop.
    int DoWork() override;

  protected:
    // Cancel asks the work to stop while it runs; afterwards it only ends the page, as OK does.
    void OnCancel() override;
};
