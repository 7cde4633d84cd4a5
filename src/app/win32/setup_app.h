// SetupApp: the one application object of the setup program. It owns the run (SetupRun: the
// tables, paths, texts, flags and decisions of the run) and the 3-D controls library from start
// to exit, and the run's page sequencer; it builds the backdrop window, shows the first page of the
// run, and at exit tells the thread of option T and, after a removal, starts the outside
// uninstaller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/setup_run.h"
#include "app/win32/ctl3d_support.h"
#include "app/win32/single_setup.h"
#include "app/win32/page_sequencer.h"
#include "toolkit/win32/win_app.h"

class SetupApp : public CWinApp {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // Posted to the thread of option T when the setup ends.
    static constexpr unsigned kSetupEndedMessage = WM_USER + 314;

    // The pages of the run come from `pages` (setup.exe's page table).
    explicit SetupApp(PageFactory pages);
    ~SetupApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    // Reports an exception that escaped a window procedure ("Setup cannot continue"); the run goes
    // on and the procedure returns 0.
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;

    SetupRun run;
    std::unique_ptr<Ctl3dSupport> ctl3d;

  private:
    // Starts "_virodir.exe" of the System directory with " /U /PP:" and the profile beside the
    // running setup program.
    void RunUninstaller();
    // Option ?: a message box with the options and the exit codes.
    void ShowUsage();
    // Another setup holds the lock: this run ends at once with its own exit code, telling which
    // one runs in a message (unless quiet) and in its run log (unless that is the other's too).
    void RefuseSecondSetup(const std::string& ownRunLog);

    PageSequencer sequencer_;
    SingleSetupLock lock_;
    bool started_ = false;
    // The run ended in InitInstance, before its first page (option ?, a refused option).
    bool endedBeforePages_ = false;
};
