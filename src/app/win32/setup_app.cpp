#include "app/win32/setup_app.h"

#include "app/command_line.h"
#include "app/win32/main_wnd.h"
#include "app/win32/page_sequencer.h"
#include "toolkit/win32/system_program.h"
#include "errors/dialog/error_dialog.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "resources/string_table.h"

const CRuntimeClass SetupApp::runtimeClass = {"SetupApp", &CWinApp::runtimeClass};

namespace {

const unsigned kSetupTitleText = 4;
const unsigned kProgramGroupText = 6;
const unsigned kProductExeText = 21;
const unsigned kDisplayNameText = 22;
const int kSetupCannotContinue = 9;
const char kLogFileName[] = "mvktd.log";
const char kUninstallerName[] = "_virodir.exe";

}  // namespace

SetupApp* TheSetupApp() {
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->IsKindOf(RuntimeClassOf<SetupApp>()) ? static_cast<SetupApp*>(app)
                                                                       : nullptr;
}

SetupApp::SetupApp() : CWinApp(nullptr) {}

SetupApp::~SetupApp() = default;

bool SetupApp::IsWindowsNT() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = 148;
    if (!GetVersionExA(&info)) return false;
    return (info.dwPlatformId & 2) != 0;
}

void SetupApp::CreateRunState() {
    destinationMap = std::make_unique<DestinationMap>();
    fileGroupMap = std::make_unique<FileGroupMap>();
    targetMap = std::make_unique<TargetMap>();
    sourceFiles = std::make_unique<SourceFileList>();
    disketteTable = std::make_unique<DisketteTable>();

    setupTitle = LoadResourceString(kSetupTitleText);
    programGroup = LoadResourceString(kProgramGroupText);
    productExe = LoadResourceString(kProductExeText);
    displayName = LoadResourceString(kDisplayNameText);

    profilePath = std::make_unique<InstallPath>();
    profilePath->SetToModuleFile();
    profilePath->SetExtension("ini");
    sourcePath = std::make_unique<InstallPath>(PathKind::ModuleDirectory);
    logPath = std::make_unique<InstallPath>(PathKind::WindowsDirectory);
    logPath->SetFileName(kLogFileName);
    writeBack = true;
}

void SetupApp::DeleteRunState() {
    destinationMap.reset();
    fileGroupMap.reset();
    targetMap.reset();
    sourceFiles.reset();
    disketteTable.reset();
    profilePath.reset();
    sourcePath.reset();
    logPath.reset();
}

void SetupApp::ApplyCommandLine(const char* commandText) {
    CommandLine commandLine(commandText, '/');
    ParsedOptions options = ApplyOptions(commandLine);
    if (options.hasDirectory) {
        sourcePath->SetDirectory(options.directory);
        profilePath->SetDirectory(options.directory);
    }
    notifyThread = options.notifyThread;
    if (options.removeMode) removeMode = true;
    if (options.batchMode) batchMode = true;
    if (options.ignoreConditions) ignoreConditions = true;
}

bool SetupApp::InitInstance() {
    CreateRunState();
    ctl3d = std::make_unique<Ctl3dSupport>();
    ctl3d->Enable(true);
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    ApplyCommandLine(m_lpCmdLine);

    CMainWnd* main = new CMainWnd;
    if (!main->CreateMainWindow()) {
        if (main->m_hWnd == nullptr) delete main;  // a created window deletes itself
        return false;
    }
    m_pMainWnd = main;
    started_ = true;
    if (removeMode) {
        StartRemoval();
    } else {
        PageSequencer(kInstallFirstPage);
    }
    return true;
}

int SetupApp::ExitCode(bool started, bool aborted, int lastPageId, int loopCode) {
    if (!started) return kExitNotStarted;
    if (aborted || lastPageId == 116) return kExitAbandoned;
    return loopCode;
}

int SetupApp::ExitInstance() {
    DeleteRunState();
    if (ctl3d != nullptr) {
        ctl3d->Disable();
        ctl3d.reset();
    }
    if (notifyThread != 0) PostThreadMessageA(notifyThread, kSetupEndedMessage, 0, 0);
    if (removeMode) RunUninstaller();
    return ExitCode(started_, aborted, LastShownPageId(), CWinApp::ExitInstance());
}

LRESULT SetupApp::ProcessWndProcException(CException* e, const MSG*) {
    ReportErrorNotice(kSetupCannotContinue, e);
    return 0;
}

void SetupApp::StartRemoval() {
    *profilePath = logPath->Text();
    PageSequencer(kRemovalFirstPage);
}

void SetupApp::SetSourceDirectory(const std::string& directory) {
    sourcePath->SetDirectory(directory);
}

void SetupApp::SelectGroups(int installType) {
    ::SelectGroups(*fileGroupMap, installType);
}

void SetupApp::WriteBack() {
    destinationMap->Save(*logPath);
    fileGroupMap->Save(*logPath);
    targetMap->Save(*logPath);
}

void SetupApp::SetProgramGroup(const std::string& name) {
    if (name.empty() && batchMode) return;
    programGroup = name;
}

void SetupApp::RunUninstaller() {
    InstallPath profile;
    profile.SetToModuleFile();
    profile.SetExtension("ini");
    std::string arguments = " /U /PP:" + profile.Text();
    RunSystemProgram(SystemFolder::System, kUninstallerName, arguments);
}
