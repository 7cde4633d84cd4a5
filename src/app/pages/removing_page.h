// Page 1546: the removal itself. Its work deletes the files of the uninstall log group by group
// (System-directory files only lose one shared-library use count), the program items and the
// emptied destination folders, and moves on to page 1550. When files in use are left to the system
// to delete at its next start, the run notes that a restart completes the removal.
//
// Cancel does not stop the work at once: it sets the cancel request, which the work answers
// before its next file (and once more at its end) by asking whether to leave the setup. No clears
// the request and the removal goes on; Yes marks the run aborted and makes page 116 the next page.
// Either way the files, items and folders are all removed; after Yes the registry entries stay.
//
// The work keeps the run's journal (RemovalJournal): a removal that does not end, killed or
// cancelled before its registry entries went, is completed by the next setup.
#pragma once

#include "app/win32/install_page.h"
#include "remove/file_removal.h"

class RemovingPage : public InstallPage {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    RemovingPage(SetupRun& run, int nextId);

    // Returns nextId: 1550, or 116 after a confirmed cancel request.
    int DoWork() override;

    // Lets window messages run (at most every kPumpInterval milliseconds), shows `path` in the
    // page (at most every kShowInterval) and handles a pending cancel request.
    void ShowRemovalProgress(const InstallPath& path);

    bool cancelRequest = false;

  protected:
    // Only sets the cancel request; the work answers it.
    void OnCancel() override;

  private:
    // The platform's side of the procedure, for this page.
    class Actions : public RemovalActions {
      public:
        explicit Actions(RemovingPage& page) : page_(page) {}
        void ShowRemovalProgress(const InstallPath& path) override;
        unsigned long SharedCount(const InstallPath& path) override;
        void DecrementSharedCount(const InstallPath& path) override;
        void RemoveProgramItems() override;

      private:
        RemovingPage& page_;
    };

    void HandleCancelRequest();

    // Called for every logged file: a look at the queue and a change of the text each cost a
    // round trip to the window system, more than the delete of a file, so they are made at these
    // intervals (as on the copy page), which keeps the page as responsive.
    static constexpr DWORD kPumpInterval = 15;
    static constexpr DWORD kShowInterval = 50;
    DWORD lastPump_ = 0;
    DWORD lastShown_ = 0;
};
