// SetupRun: what one run of the setup works with and decides, from start to exit: the five
// profile tables, the three paths, the product texts, the flags of the command line, the page
// sequence of the run, and its exit code. The application object owns it and the page base hands
// it to every page; it has no window and no message loop, so every decision in it can be tested
// on its own.
//
// Exit code of the program: 0 for a run that completed, kExitAbandoned for a run that was
// abandoned or failed (it ended on page 116 or its aborted flag is set), kExitNotStarted when the
// main window could not be created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/page_sequence.h"
#include "paths/install_path.h"

class DestinationMap;
class DisketteTable;
class FileGroupMap;
class SourceFileList;
class TargetMap;

class SetupRun {
  public:
    static constexpr int kExitCompleted = 0;
    static constexpr int kExitAbandoned = 1;
    static constexpr int kExitNotStarted = 2;
    // Every install takes the groups of install type 2.
    static constexpr int kInstallType = 2;

    SetupRun();
    ~SetupRun();
    SetupRun(const SetupRun&) = delete;
    SetupRun& operator=(const SetupRun&) = delete;

    // Creates the empty tables, loads the product texts and sets the three paths: the profile
    // beside the program under its own name with "ini", the source folder the program's own, the
    // uninstall log "mvktd.log" in the Windows directory.
    void CreateRunState();
    // Deletes the tables and paths again; safe to call twice.
    void DeleteRunState();

    // Applies the options of the command line: D moves the source folder and the profile, T names
    // the thread told at exit, U makes this a removal run (the only place U is read), B batch
    // mode, I ignores unmet install conditions.
    void ApplyCommandLine(const char* commandText);
    // The page sequence of this run: the install's, or the removal's after option U.
    const PageSequence& Pages() const { return *pages_; }
    bool RemoveMode() const { return pages_->removal; }
    // Starts the run: a removal run reads the uninstall log as its profile. Returns the first
    // page (102, or 1545 for a removal).
    int Start();

    void SetSourceDirectory(const std::string& directory);
    // Selects the file groups of an install type (kInstallType for every install).
    void SelectGroups(int installType);
    // Writes destinations, groups and targets, in that order, into the uninstall log, then the
    // Program Manager group of the run.
    void WriteBack();
    void SetAborted() { aborted = true; }
    // The Program Manager group the items go into. In batch mode an empty name keeps the current
    // one (the default group name), so a run that takes no input still names its group; a user's
    // empty choice is taken as it is.
    void SetProgramGroup(const std::string& name);
    // Destination 0, the product's main folder; an empty path when the table has none (an
    // uninstall log without it).
    InstallPath InstallDirectory() const;

    // The program's exit code: kExitNotStarted when the run never started, kExitAbandoned when it
    // was aborted or ended on page 116, otherwise the message loop's code (0).
    static int ExitCode(bool started, bool aborted, int lastPageId, int loopCode);

    std::string setupTitle;
    std::string programGroup;
    std::string displayName;
    std::string productExe;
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
    // Files or folders of the run are left to the system to delete or replace at its next start.
    bool restartNeeded = false;

  private:
    const PageSequence* pages_ = &kInstallPages;
};
