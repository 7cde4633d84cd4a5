// SetupApp: the one application object of the setup program. It owns the profile tables, the
// three paths of the run, the product texts and the command-line flags from start to exit; every
// page reaches them through TheSetupApp().
//
// Exit code of the program (ExitInstance): 0 for a run that completed, kExitAbandoned for a run
// that was abandoned or failed (it ended on page 116 or its aborted flag is set), kExitNotStarted
// when the main window could not be created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/win32/ctl3d_support.h"
#include "toolkit/win32/win_app.h"

class DestinationMap;
class DisketteTable;
class FileGroupMap;
class InstallPath;
class SourceFileList;
class TargetMap;

class SetupApp : public CWinApp {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    static constexpr int kExitCompleted = 0;
    static constexpr int kExitAbandoned = 1;
    static constexpr int kExitNotStarted = 2;
    // Posted to the thread of option T when the setup ends.
    static constexpr unsigned kSetupEndedMessage = WM_USER + 314;
    static constexpr int kInstallFirstPage = 102;
    static constexpr int kRemovalFirstPage = 1545;

    SetupApp();
    ~SetupApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    // Reports an exception that escaped a window procedure ("Setup cannot continue"); the run goes
    // on and the procedure returns 0.
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;

    // The removal run reads the uninstall log as its profile, starting at page 1545.
    void StartRemoval();
    void SetSourceDirectory(const std::string& directory);
    // Selects the file groups of an install type (2 for every install).
    void SelectGroups(int installType);
    // Writes destinations, groups and targets, in that order, into the uninstall log.
    void WriteBack();
    void SetAborted() { aborted = true; }
    // The Program Manager group the items go into. In batch mode an empty name keeps the current
    // one (the default group name), so a run that takes no input still names its group; a user's
    // empty choice is taken as it is.
    void SetProgramGroup(const std::string& name);
    static bool IsWindowsNT();
    // The program's exit code: kExitNotStarted when the run never started, kExitAbandoned when it
    // was aborted or ended on page 116, otherwise the message loop's code (0).
    static int ExitCode(bool started, bool aborted, int lastPageId, int loopCode);

    // Applies the options of the command line (D, T, U, B, I) to the paths and flags.
    void ApplyCommandLine(const char* commandText);
    // Creates the tables, paths and texts of a run (start-up steps 1 to 6).
    void CreateRunState();
    // Deletes them again (shutdown steps 1 and 2); safe to call twice.
    void DeleteRunState();

    std::string setupTitle;
    std::string programGroup;
    std::string displayName;
    std::string productExe;
    bool removeMode = false;
    std::unique_ptr<Ctl3dSupport> ctl3d;
    std::unique_ptr<DestinationMap> destinationMap;
    std::unique_ptr<FileGroupMap> fileGroupMap;
    std::unique_ptr<TargetMap> targetMap;
    std::unique_ptr<SourceFileList> sourceFiles;
    std::unique_ptr<DisketteTable> disketteTable;
    std::unique_ptr<InstallPath> profilePath;
    std::unique_ptr<InstallPath> sourcePath;
    std::unique_ptr<InstallPath> logPath;
    bool writeBack = false;
    bool aborted = false;
    std::uint32_t notifyThread = 0;
    bool batchMode = false;
    bool ignoreConditions = false;

  private:
    // Starts "_virodir.exe" of the System directory with " /U /PP:" and the profile beside the
    // running setup program.
    void RunUninstaller();

    bool started_ = false;
};

// The application object (the global of setup.exe, or of a test program).
SetupApp* TheSetupApp();
