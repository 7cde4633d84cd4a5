#include "app/win32/setup_app.h"

#include "app/win32/backdrop_wnd.h"
#include "app/win32/run_reports.h"
#include "errors/dialog/error_dialog.h"
#include "paths/install_path.h"
#include "toolkit/exceptions.h"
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
    CException* logFailure = nullptr;
    try {
        run.OpenRunLog(m_lpCmdLine);
    } catch (CException* e) {
        logFailure = e;
    }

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
    sequencer_.ShowPage(run.Start());
    return true;
}

int SetupApp::ExitInstance() {
    run.DeleteRunState();
    if (ctl3d != nullptr) {
        ctl3d->Disable();
        ctl3d.reset();
    }
    if (run.NotifyThread() != 0) PostThreadMessageA(run.NotifyThread(), kSetupEndedMessage, 0, 0);
    if (run.RemoveMode()) RunUninstaller();
    // The outcome decides the code; the message loop always ends with 0.
    run.LogOutcome(started_, sequencer_.LastShownPageId());
    return run.ExitCode(started_, sequencer_.LastShownPageId());
}

LRESULT SetupApp::ProcessWndProcException(CException* e, const MSG*) {
    ReportCannotContinue(&run, e);
    return 0;
}

void SetupApp::RunUninstaller() {
    InstallPath profile;
    profile.SetToModuleFile();
    profile.SetExtension("ini");
    std::string arguments = " /U /PP:" + profile.Text();
    RunSystemProgram(SystemFolder::System, kUninstallerName, arguments);
}
