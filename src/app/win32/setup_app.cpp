#include "app/win32/setup_app.h"

#include "app/win32/backdrop_wnd.h"
#include "app/win32/removal_recovery.h"
#include "app/win32/run_reports.h"
#include "app/win32/system_services.h"
#include "errors/dialog/error_dialog.h"
#include "os/os.h"
#include "paths/disk_actions.h"
#include "profile/ini_file.h"
#include "resources/string_table.h"
#include "paths/install_path.h"
#include "toolkit/exceptions.h"
#include "toolkit/run_log.h"
#include "toolkit/win32/system_program.h"

const CRuntimeClass SetupApp::runtimeClass = {"SetupApp", &CWinApp::runtimeClass};

namespace {

const char kUninstallerName[] = "_virodir.exe";

}  // namespace

SetupApp::SetupApp(PageFactory pages) : CWinApp(nullptr), sequencer_(run, pages) {}

SetupApp::~SetupApp() = default;

bool SetupApp::InitInstance() {
    run.CreateRunState();
    ctl3d = std::make_unique<Ctl3dSupport>();
    ctl3d->Enable(true);
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    run.ApplyCommandLine(m_lpCmdLine);
    if (run.UsageAsked()) {
        // The list of options is all the run does; a quiet run shows nothing, and ends with 0.
        if (!run.QuietMode()) ShowUsage();
        started_ = true;
        endedBeforePages_ = true;
        return false;
    }
    // One setup at a time: two runs would write the same files and the same uninstall log.
    const std::string ownRunLog = run.LogFile().empty()
                                      ? std::string()
                                      : FullProgramPath(run.LogFile(), os::CurrentDirectory());
    const std::string description = std::string(run.VerifyMode()   ? "the verify"
                                                : run.RepairMode() ? "the repair"
                                                : run.RemoveMode() ? "the removal"
                                                                   : "the install") +
                                    " started from " + os::ModuleFileName() + " (process " +
                                    std::to_string(GetCurrentProcessId()) + ")";
    if (!lock_.Acquire(description, ownRunLog)) {
        RefuseSecondSetup(ownRunLog);
        return false;
    }
    CException* logFailure = nullptr;
    try {
        run.OpenRunLog(m_lpCmdLine);
    } catch (CException* e) {
        logFailure = e;
    }
    if (lock_.TookOverAbandoned())
        run.Log().Note("the setup before this one ended without letting the next one run");
    // A folder, group or answer file the run cannot take ends it before anything is written.
    const OptionRefusal refusal =
        run.TakeDeploymentOptions(DefaultIniFile(), os::CurrentDirectory());
    if (refusal) {
        if (logFailure != nullptr) ReportRunLogFailureAndDelete(run, logFailure);
        ReportOptionRefusal(run, refusal);
        started_ = true;
        endedBeforePages_ = true;
        return false;
    }

    // What a run that did not end changed is undone before this one starts (install or removal).
    SystemRollbackServices undo;
    run.RecoverInterruptedRun(undo);
    // A killed removal is completed: by the removal asked for now, or before an install.
    if (run.InterruptedRemoval() && !run.RemoveMode() && !run.VerifyMode())
        CompleteInterruptedRemoval(run);

    // A batch run takes no typed text: its windows need no input method.
    if (run.BatchMode()) DisableInputMethods();
    CBackdropWnd* main = new CBackdropWnd(run.SetupTitle(), run.BatchMode());
    if (!main->CreateMainWindow()) {
        if (main->m_hWnd == nullptr) delete main;  // a created window deletes itself
        if (logFailure != nullptr) logFailure->Delete();
        return false;
    }
    m_pMainWnd = main;
    // A log that cannot be made is a file error like any other; the run goes on without it.
    if (logFailure != nullptr) ReportRunLogFailureAndDelete(run, logFailure);
    started_ = true;
    int firstPage = run.Start();
    if (!run.RefusedDirectory().empty()) {
        CFileException refused(CFileException::badPath, -1, run.RefusedDirectory().c_str());
        ReportCannotContinue(&run, &refused);
    }
    sequencer_.ShowPage(firstPage);
    return true;
}

int SetupApp::ExitInstance() {
    // A journal still open at the end: the run completed after the copy, or stopped on a later
    // page.
    SystemRollbackServices undo;
    run.EndJournal(started_, sequencer_.LastShownPageId(), undo);
    // The answers are the tables' and the group's as the run leaves them.
    if (!endedBeforePages_ && !run.SaveAnswers(DefaultIniFile(), os::CurrentDirectory(),
                                               run.Outcome(started_, sequencer_.LastShownPageId())))
        ReportAnswersNotWritten(run);
    run.DeleteRunState();
    if (ctl3d != nullptr) {
        ctl3d->Disable();
        ctl3d.reset();
    }
    if (run.NotifyThread() != 0) PostThreadMessageA(run.NotifyThread(), kSetupEndedMessage, 0, 0);
    // The next setup may run once this one has done its work; the uninstaller is not a setup.
    lock_.Release();
    if (run.RemoveMode() && !endedBeforePages_) RunUninstaller();
    // The outcome decides the code; the message loop always ends with 0.
    run.LogOutcome(started_, sequencer_.LastShownPageId());
    return run.ExitCode(started_, sequencer_.LastShownPageId());
}

LRESULT SetupApp::ProcessWndProcException(CException* e, const MSG*) {
    // The exception stays the caller's, so it is not deleted here.
    ReportCannotContinue(&run, e);
    return 0;
}

void SetupApp::RefuseSecondSetup(const std::string& ownRunLog) {
    // The running setup's log stays its own: this run writes into it only when it is another file.
    if (!ownRunLog.empty() && lstrcmpiA(ownRunLog.c_str(), lock_.HolderRunLogFile().c_str()) != 0) {
        try {
            run.OpenRunLog(m_lpCmdLine);
        } catch (CException* e) {
            e->Delete();  // nothing else is done that a log could keep
        }
    }
    const std::string holder = lock_.HolderDescription().empty()
                                   ? std::string("another setup program")
                                   : lock_.HolderDescription();
    run.Log().Note("refused: another setup is running: %s", holder.c_str());
    run.NoteStop(RunOutcome::anotherSetupRunning);
    run.SetAborted();
    started_ = true;
    endedBeforePages_ = true;
    if (run.QuietMode()) return;
    const std::string text = FormatRunMessage(IDS_ANOTHER_SETUP_RUNNING, holder.c_str());
    MessageBoxA(nullptr, text.c_str(), run.SetupTitle().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void SetupApp::ShowUsage() {
    const std::string text = LoadResourceString(IDS_USAGE);
    MessageBoxA(nullptr, text.c_str(), run.SetupTitle().c_str(), MB_OK | MB_ICONINFORMATION);
}

void SetupApp::RunUninstaller() {
    InstallPath profile;
    disk::SetToModuleFile(profile);
    profile.SetExtension("ini");
    std::string arguments = " /U /PP:" + profile.Text();
    RunSystemProgram(SystemFolder::System, kUninstallerName, arguments);
}
