// SetupRun: what one run of the setup works with and decides, from start to exit: the five
// profile tables, the three paths, the product texts, the flags of the command line, the page
// sequence of the run, and its exit code. The application object owns it and the page base hands
// it to every page; it has no window and no message loop, so every decision in it can be tested
// on its own.
//
// The run's outcome, and with it the program's exit code (run_outcome.h): a run that ends on page
// 116 or whose aborted flag is set gives the first stop reason noted (a confirmed Cancel, a missing
// diskette, damaged media, a destination that cannot be written), or "failed" when none was; a
// run that goes to its end tells whether files were left out or a restart is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/deployment_options.h"
#include "app/page_sequence.h"
#include "app/run_outcome.h"
#include "engine/rollback.h"
#include "paths/install_path.h"
#include "profile/profile_section.h"

struct CopyResult;
class DestinationMap;
class JournalWriter;
class RollbackServices;
class RunLog;
class DisketteTable;
class FileGroupMap;
class IniFile;
class SourceFileList;
class TargetMap;

class SetupRun {
  public:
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
    // mode, I ignores unmet install conditions, Q quiet (and batch) mode, L the run log's file.
    void ApplyCommandLine(const char* commandText);
    // The page sequence of this run: the install's, the removal's after option U, or the
    // verify's after option V (which outweighs U and R: a verify changes nothing), or the repair's
    // after option R (which outweighs U).
    const PageSequence& Pages() const { return *pages_; }
    bool RemoveMode() const { return pages_->removal; }
    bool VerifyMode() const { return pages_->verify; }
    bool RepairMode() const { return pages_->repair; }
    // Starts the run: a removal, verify or repair run reads the uninstall log as its profile.
    // Returns the first page (102, 1545 for a removal, 114 for a verify or a repair), or page 116
    // with the run aborted
    // when the folder of option D could not be taken (RefusedDirectory).
    int Start();
    // The value of option D when its folder, or the profile in it, would not fit a path; empty
    // otherwise.
    const std::string& RefusedDirectory() const { return refusedDirectory_; }

    // With option L: creates the run log's file and writes its first lines, the command line and
    // what the options set. Throws CFileException when the file cannot be created; the run then
    // goes on without a log.
    void OpenRunLog(const char* commandText);
    // Where the run reports what it does: the log of option L, or one that keeps nothing.
    RunLog& Log() const;
    // The run log's lines for the profile just read (what its tables hold) and for the
    // destinations as resolved with the groups the install selected.
    void LogProfileRead() const;
    void LogDestinations() const;
    // The run log's last line: the outcome and its exit code.
    void LogOutcome(bool started, int lastPageId) const;

    // The deployment options of an install, taken before anything is written: the answer file of
    // option LOADINF (read through `ini`; a relative name is taken from `currentDirectory`), then
    // options DIR and GROUP, which win over it. The folder becomes the one page 104 offers and a
    // batch run takes, the group the one page 106 offers and a batch run keeps. When a value is
    // invalid or the answer file is missing or damaged, nothing is taken: the refusal is returned
    // and logged, and the run is abandoned as failed. A removal takes none of them.
    OptionRefusal TakeDeploymentOptions(const IniFile& ini, const std::string& currentDirectory);
    // The install folder options DIR or LOADINF chose, in directory form; empty when none did.
    const std::string& ChosenInstallFolder() const { return chosenFolder_; }
    // Option ?: the options and exit codes are shown, and the run does nothing else.
    bool UsageAsked() const { return usageAsked_; }
    // Option SAVEINF: the answer file that records the choices of a completed install (its name
    // as given; empty without the option).
    const std::string& SaveAnswersFile() const { return saveAnswersFile_; }
    // Writes the install folder (destination 0), the group and the install type into the answer
    // file of option SAVEINF through `ini` and logs it. Only for an install that completed (exit
    // code 0, 3 or 4) and wants one; true when there is nothing to write or it was written.
    bool SaveAnswers(IniFile& ini, const std::string& currentDirectory, RunOutcome outcome) const;

    // The uninstall log's place in place of the Windows directory's, and a profile other than the
    // one beside the program (tests).
    void SetLogPath(const std::string& path);
    void SetProfilePath(const std::string& path);
    // Selects the file groups of an install type (kInstallType for every install).
    void SelectGroups(int installType);
    // Writes destinations, groups and targets, in that order, into the uninstall log, then the
    // Program Manager group of the run.
    void WriteBack();
    // The run is abandoned: it ends as its first stop reason says, whatever page it ends on.
    void SetAborted() { aborted_ = true; }
    // The Program Manager group the items go into. In batch mode an empty name keeps the current
    // one (the default group name), so a run that takes no input still names its group; a user's
    // empty choice is taken as it is.
    void SetProgramGroup(const std::string& name);
    // A removal takes the group the install wrote into the uninstall log `log` (the current one
    // when the log names none).
    void ReadProgramGroupFrom(const ProfileSource& log);
    // Where page 114 reads the tables: the profile, or in a removal the uninstall log, read once
    // on the first call and kept, so that every table and the removal walk it in memory.
    ProfileSource ProfileToRead();
    // The uninstall log for the removal: the text ProfileToRead kept, or the file.
    ProfileSource LogToRead() const;
    // What the files the uninstall log lists take on the disk, in KiB rounded up: each logged file
    // of each group that is there, counted once.
    std::uint32_t InstalledKiB() const;
    // Destination 0, the product's main folder; an empty path when the table has none (an
    // uninstall log without it).
    InstallPath InstallDirectory() const;

    // Why the run stops, noted where it is decided. The first reason noted is kept: a Cancel
    // answered to a damaged archive's question still reports the damage.
    void NoteStop(RunOutcome reason);
    // A source file or member that should have been installed and was not.
    void NoteFileNotInstalled() { ++filesNotInstalled_; }
    // Files or folders of the run are left to the system to delete or replace at its next start.
    void NoteRestartNeeded() { restartNeeded_ = true; }
    // A verify found `count` installed files missing or changed.
    void NoteDifferences(int count) { differences_ += count; }
    // A repair left `count` installed files missing or changed.
    void NoteUnrepaired(int count) { unrepaired_ += count; }
    // What the copy reports when it ends: the files it left out, a restart it needs, the source
    // folder as its search left it, and why it stopped (the run is then aborted).
    void NoteCopyEnded(const CopyResult& result);
    // The journal of the install's changes, beside the uninstall log: started by the first change
    // (the install folder page 104 makes, or the copy), then committed when the run completes or
    // rolled back when it does not.
    JournalWriter& Journal();
    std::string JournalPath() const;
    // Lets go of what the install kept for an undo (the files it moved aside) and of the journal.
    void CommitJournal();
    // Undoes what the journal holds, last change first; `progress` is told how many are left.
    // A file left to the next start for its undo makes the run's outcome restartNeeded.
    void RollBackJournal(RollbackServices& services, const RollbackProgress& progress = {});
    // At start: a journal left by a run that did not end (killed, or the machine stopped). An
    // install's is rolled back as far as it reads, and deleted. A removal's is kept for this run
    // to complete (InterruptedRemoval): a removal's Journal() goes on with it. True when there
    // was one.
    bool RecoverInterruptedRun(RollbackServices& services);
    // A removal that did not end left its journal, and RecoverInterruptedRun found it.
    bool InterruptedRemoval() const { return !interruptedRemoval_.empty(); }
    // An install's: the killed removal has been completed or cannot be; its journal goes.
    void EndInterruptedRemoval();
    // Commits an install's journal when the run completed, rolls it back otherwise. A removal's
    // goes when the removal completed and stays otherwise, for the next run to complete.
    void EndJournal(bool started, int lastPageId, RollbackServices& services);

    // How the run ended: notStarted when it never started; when it was aborted or ended on page
    // 116 the stop reason noted (failed when none was), or restartNeeded when its undo waits for
    // the next start; a verify that found differences differencesFound; a repair that left files
    // damaged repairIncomplete; otherwise CompletedOutcome.
    RunOutcome Outcome(bool started, int lastPageId) const;
    int ExitCode(bool started, int lastPageId) const {
        return ExitCodeOf(Outcome(started, lastPageId));
    }

    // The product texts of the string table.
    const std::string& SetupTitle() const { return setupTitle_; }
    const std::string& ProgramGroup() const { return programGroup_; }
    const std::string& DisplayName() const { return displayName_; }
    const std::string& ProductExe() const { return productExe_; }
    // The five profile tables (from CreateRunState to DeleteRunState).
    DestinationMap& Destinations() { return *destinationMap_; }
    const DestinationMap& Destinations() const { return *destinationMap_; }
    FileGroupMap& Groups() { return *fileGroupMap_; }
    const FileGroupMap& Groups() const { return *fileGroupMap_; }
    TargetMap& Targets() { return *targetMap_; }
    const TargetMap& Targets() const { return *targetMap_; }
    SourceFileList& SourceFiles() { return *sourceFiles_; }
    const SourceFileList& SourceFiles() const { return *sourceFiles_; }
    DisketteTable& Diskettes() { return *disketteTable_; }
    const DisketteTable& Diskettes() const { return *disketteTable_; }
    // The profile, the source folder and the uninstall log.
    const InstallPath& ProfilePath() const { return *profilePath_; }
    const InstallPath& SourcePath() const { return *sourcePath_; }
    const InstallPath& LogPath() const { return *logPath_; }
    // The profile beside the program (or in the folder of option D), also in a run that reads the
    // uninstall log as its profile: a repair takes the diskettes' labels from it.
    const std::string& SourceProfilePath() const { return sourceProfilePath_; }

    // The tables go back into the uninstall log at the end of the copy.
    bool WritesBack() const { return writeBack_; }
    bool Aborted() const { return aborted_; }
    // Option T: the thread told when the setup ends (0: none).
    std::uint32_t NotifyThread() const { return notifyThread_; }
    // Option B: pages that only move on are passed, and waiting pages take their OK.
    bool BatchMode() const { return batchMode_; }
    // Option I: unmet install conditions do not end the run.
    bool IgnoreConditions() const { return ignoreConditions_; }
    // Option Q: nothing ever waits for a person: a missing diskette ends the run, an error
    // question is answered Cancel, notices are not shown. Implies batch mode.
    bool QuietMode() const { return quietMode_; }
    // Option L: the file of the run log, when one is asked for.
    const std::string& LogFile() const { return logFile_; }
    bool RestartNeeded() const { return restartNeeded_; }
    int FilesNotInstalled() const { return filesNotInstalled_; }

  private:
    std::string setupTitle_;
    std::string programGroup_;
    std::string displayName_;
    std::string productExe_;
    std::unique_ptr<DestinationMap> destinationMap_;
    std::unique_ptr<FileGroupMap> fileGroupMap_;
    std::unique_ptr<TargetMap> targetMap_;
    std::unique_ptr<SourceFileList> sourceFiles_;
    std::unique_ptr<DisketteTable> disketteTable_;
    std::unique_ptr<InstallPath> profilePath_;
    std::unique_ptr<InstallPath> sourcePath_;
    std::unique_ptr<InstallPath> logPath_;
    std::unique_ptr<ProfileText> logText_;  // a removal's log as read by ProfileToRead
    bool writeBack_ = false;
    bool aborted_ = false;
    std::uint32_t notifyThread_ = 0;
    bool batchMode_ = false;
    bool ignoreConditions_ = false;
    bool quietMode_ = false;
    bool hasLogFile_ = false;
    std::string logFile_;
    bool restartNeeded_ = false;
    int filesNotInstalled_ = 0;
    std::string installFolderOption_;
    bool hasInstallFolderOption_ = false;
    std::string groupOption_;
    bool hasGroupOption_ = false;
    std::string loadAnswersFile_;
    bool hasLoadAnswers_ = false;
    std::string saveAnswersFile_;
    bool usageAsked_ = false;
    std::string chosenFolder_;
    std::unique_ptr<JournalWriter> journal_;
    std::vector<JournalEntry> interruptedRemoval_;  // the entries of a killed removal's journal
    bool undoAtRestart_ = false;
    int differences_ = 0;
    int unrepaired_ = 0;
    std::string sourceProfilePath_;
    const PageSequence* pages_ = &kInstallPages;
    std::unique_ptr<RunLog> log_;
    std::string refusedDirectory_;
    bool stopNoted_ = false;
    RunOutcome stopReason_ = RunOutcome::failed;
};
