#include "app/setup_run.h"

#include "app/command_line.h"
#include "app/run_log_file.h"
#include "engine/copy_result.h"
#include "engine/install_journal.h"
#include "os/os.h"
#include "engine/uninstall_log.h"
#include "toolkit/exceptions.h"
#include "toolkit/run_log.h"
#include <set>

#include "os/os.h"
#include "paths/disk_actions.h"
#include "profile/destination_map.h"
#include "profile/profile_section.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "resources/string_table.h"

namespace {

const char kLogFileName[] = "mvktd.log";
const char kJournalFileName[] = "mvktd.jnl";

}  // namespace

SetupRun::SetupRun() = default;

// Defaulted here because the header only forward declares the tables and RunLog, and unique_ptr
// needs the complete types to delete them.
SetupRun::~SetupRun() = default;

void SetupRun::CreateRunState() {
    destinationMap_ = std::make_unique<DestinationMap>();
    fileGroupMap_ = std::make_unique<FileGroupMap>();
    targetMap_ = std::make_unique<TargetMap>();
    sourceFiles_ = std::make_unique<SourceFileList>();
    disketteTable_ = std::make_unique<DisketteTable>();

    setupTitle_ = LoadResourceString(IDS_SETUP_TITLE);
    programGroup_ = LoadResourceString(IDS_PROGRAM_GROUP);
    productExe_ = LoadResourceString(IDS_PRODUCT_EXE);
    displayName_ = LoadResourceString(IDS_DISPLAY_NAME);

    profilePath_ = std::make_unique<InstallPath>();
    disk::SetToModuleFile(*profilePath_);
    profilePath_->SetExtension("ini");
    sourcePath_ = std::make_unique<InstallPath>(disk::StartingFolder(PathKind::ModuleDirectory));
    logPath_ = std::make_unique<InstallPath>(disk::StartingFolder(PathKind::WindowsDirectory));
    logPath_->SetFileName(kLogFileName);
    writeBack_ = true;
}

void SetupRun::DeleteRunState() {
    destinationMap_.reset();
    fileGroupMap_.reset();
    targetMap_.reset();
    sourceFiles_.reset();
    disketteTable_.reset();
    profilePath_.reset();
    sourcePath_.reset();
    logPath_.reset();
    logText_.reset();
}

void SetupRun::ApplyCommandLine(const char* commandText) {
    CommandLine commandLine(commandText, '/');
    ParsedOptions options = ApplyOptions(commandLine);
    if (options.hasDirectory) {
        // A folder too long for a path must not leave the run reading from the program's own.
        bool taken = sourcePath_->SetDirectory(options.directory);
        taken = profilePath_->SetDirectory(options.directory) && taken;
        if (!taken) refusedDirectory_ = options.directory;
    }
    notifyThread_ = options.notifyThread;
    if (options.removeMode) pages_ = &kRemovalPages;
    if (options.repairMode) pages_ = &kRepairPages;
    if (options.verifyMode) pages_ = &kVerifyPages;
    if (options.batchMode) batchMode_ = true;
    if (options.ignoreConditions) ignoreConditions_ = true;
    if (options.quietMode) quietMode_ = true;
    hasLogFile_ = options.hasLogFile;
    logFile_ = options.logFile;
    hasInstallFolderOption_ = options.hasInstallFolder;
    installFolderOption_ = options.installFolder;
    hasGroupOption_ = options.hasGroup;
    groupOption_ = options.group;
    hasLoadAnswers_ = options.hasLoadAnswers;
    loadAnswersFile_ = options.loadAnswersFile;
    saveAnswersFile_ = options.hasSaveAnswers ? options.saveAnswersFile : std::string();
    usageAsked_ = options.usage;
}

int SetupRun::Start() {
    sourceProfilePath_ = profilePath_->Text();
    if (RemoveMode() || VerifyMode() || RepairMode()) *profilePath_ = logPath_->Text();
    RunLog& log = Log();
    if (!refusedDirectory_.empty()) {
        log.Note("error: the folder of option D cannot be used, its paths are too long: %s",
                 refusedDirectory_.c_str());
        NoteStop(RunOutcome::failed);
        SetAborted();
        return kNotInstalledPage;
    }
    log.Note("%s run: profile %s, source folder %s, uninstall log %s",
             VerifyMode()   ? "verify"
             : RepairMode() ? "repair"
             : RemoveMode() ? "removal"
                            : "install",
             profilePath_->Text().c_str(), sourcePath_->Text().c_str(), logPath_->Text().c_str());
    return pages_->firstId;
}

void SetupRun::OpenRunLog(const char* commandText) {
    if (!hasLogFile_) return;
    log_ = std::make_unique<RunLogFile>(logFile_);
    log_->Note("%s started, command line: %s", setupTitle_.c_str(),
               commandText != nullptr ? commandText : "");
    log_->Note("options: %s, batch %s, quiet %s, ignore conditions %s, notify thread %u",
               VerifyMode()   ? "verify"
               : RepairMode() ? "repair"
               : RemoveMode() ? "remove"
                              : "install",
               batchMode_ ? "yes" : "no", quietMode_ ? "yes" : "no",
               ignoreConditions_ ? "yes" : "no", static_cast<unsigned>(notifyThread_));
}

RunLog& SetupRun::Log() const {
    return log_ != nullptr ? *log_ : RunLog::Discard();
}

void SetupRun::LogProfileRead() const {
    Log().Note("%s read: %u destinations, %u groups, %u targets, %u source files, %u diskettes",
               profilePath_->Text().c_str(), static_cast<unsigned>(destinationMap_->GetCount()),
               static_cast<unsigned>(fileGroupMap_->GetCount()),
               static_cast<unsigned>(targetMap_->GetCount()),
               static_cast<unsigned>(sourceFiles_->GetCount()),
               static_cast<unsigned>(disketteTable_->GetCount()));
}

void SetupRun::LogDestinations() const {
    RunLog& log = Log();
    for (const auto& destination : *destinationMap_)
        log.Note("destination %d: %s", static_cast<int>(destination->GetId()),
                 destination->GetPath());
    for (const auto& group : *fileGroupMap_)
        log.Note("group %s: %s", group->name.c_str(),
                 group->selected != 0 ? "selected" : "not selected");
}

void SetupRun::LogOutcome(bool started, int lastPageId) const {
    RunOutcome outcome = Outcome(started, lastPageId);
    Log().Note("outcome: %s, exit code %d (%d files not installed, restart %s)",
               OutcomeText(outcome), ExitCodeOf(outcome), filesNotInstalled_,
               restartNeeded_ ? "needed" : "not needed");
}

OptionRefusal SetupRun::TakeDeploymentOptions(const IniFile& ini,
                                              const std::string& currentDirectory) {
    RunLog& log = Log();
    // A verify installs nothing: it has no folder or group to take.
    if (VerifyMode() || RepairMode()) return OptionRefusal();
    if (RemoveMode()) {
        if (hasInstallFolderOption_ || hasGroupOption_ || hasLoadAnswers_ ||
            !saveAnswersFile_.empty())
            log.Note("options DIR, GROUP, LOADINF and SAVEINF: not used by a removal");
        return OptionRefusal();
    }
    OptionRefusal refusal;
    Answers answers;
    if (hasLoadAnswers_) {
        const std::string path = FullProgramPath(loadAnswersFile_, currentDirectory);
        std::string problem = ReadAnswers(ini, path, kInstallType, &answers, &refusal.missing);
        if (!problem.empty()) {
            refusal.messageId = IDS_CANNOT_READ_ANSWER_FILE;
            refusal.subject = path;
            refusal.reason = problem;
        } else {
            log.Note("answer file %s read: folder %s, group %s, install type %d", path.c_str(),
                     answers.folder.empty() ? "(none)" : answers.folder.c_str(),
                     answers.group.empty() ? "(none)" : answers.group.c_str(), answers.installType);
        }
    }
    if (!refusal && hasInstallFolderOption_) {
        std::string problem = InstallFolderProblem(installFolderOption_);
        if (problem.empty()) {
            answers.folder = InstallFolderText(installFolderOption_);
        } else {
            refusal.messageId = IDS_CANNOT_INSTALL_INTO_FOLDER;
            refusal.subject = installFolderOption_;
            refusal.reason = problem;
        }
    }
    if (!refusal && hasGroupOption_) {
        std::string problem = GroupNameProblem(groupOption_);
        if (problem.empty()) {
            answers.group = groupOption_;
        } else {
            refusal.messageId = IDS_CANNOT_USE_GROUP;
            refusal.subject = groupOption_;
            refusal.reason = problem;
        }
    }
    if (refusal) {
        log.Note("refused before anything is written: %s: %s", refusal.subject.c_str(),
                 refusal.reason.c_str());
        NoteStop(RunOutcome::failed);
        SetAborted();
        return refusal;
    }
    chosenFolder_ = answers.folder;
    if (!answers.group.empty()) programGroup_ = answers.group;
    if (!chosenFolder_.empty()) log.Note("install folder chosen: %s", chosenFolder_.c_str());
    if (!answers.group.empty()) log.Note("program group chosen: \"%s\"", programGroup_.c_str());
    return refusal;
}

bool SetupRun::SaveAnswers(IniFile& ini, const std::string& currentDirectory,
                           RunOutcome outcome) const {
    if (saveAnswersFile_.empty() || RemoveMode() || VerifyMode() || RepairMode()) return true;
    if (outcome != RunOutcome::completed && outcome != RunOutcome::someFilesNotInstalled &&
        outcome != RunOutcome::restartNeeded)
        return true;
    Answers answers;
    if (const Destination* main = destinationMap_->Lookup(0)) answers.folder = main->GetPath();
    answers.group = programGroup_;
    answers.installType = kInstallType;
    const std::string path = FullProgramPath(saveAnswersFile_, currentDirectory);
    const bool written = WriteAnswers(ini, path, answers);
    Log().Note("answer file %s %s: folder %s, group %s, install type %d", path.c_str(),
               written ? "written" : "could not be written", answers.folder.c_str(),
               answers.group.c_str(), answers.installType);
    return written;
}

void SetupRun::SetLogPath(const std::string& path) {
    *logPath_ = path;
}

void SetupRun::SetProfilePath(const std::string& path) {
    *profilePath_ = path;
}

void SetupRun::SelectGroups(int installType) {
    ::SelectGroups(*fileGroupMap_, installType);
}

void SetupRun::WriteBack() {
    destinationMap_->Save(*logPath_);
    fileGroupMap_->Save(*logPath_);
    targetMap_->Save(*logPath_);
    // The removal deletes the items from the group they went into.
    WriteProgramGroup(*logPath_, programGroup_);
    Log().Note("uninstall log %s: destinations, groups, targets and program group \"%s\" written",
               logPath_->Text().c_str(), programGroup_.c_str());
}

void SetupRun::SetProgramGroup(const std::string& name) {
    if (name.empty() && batchMode_) return;
    programGroup_ = name;
}

void SetupRun::ReadProgramGroupFrom(const ProfileSource& log) {
    programGroup_ = ReadProgramGroup(log, programGroup_);
}

ProfileSource SetupRun::ProfileToRead() {
    if (!RemoveMode() && !VerifyMode() && !RepairMode()) return ProfileSource(*profilePath_);
    // A log of many records is walked in memory, not asked of the platform key by key.
    if (!logText_) logText_ = ProfileText::Read(*profilePath_);
    return ProfileSource(*logText_);
}

ProfileSource SetupRun::LogToRead() const {
    return logText_ ? ProfileSource(*logText_) : ProfileSource(*logPath_);
}

std::uint32_t SetupRun::InstalledKiB() const {
    std::set<std::string> counted;
    std::uint64_t bytes = 0;
    // The log is a moment old and holds a record a file: asked key by key, the platform would
    // parse it again for every key. It is read once and its sections walked in memory.
    const std::unique_ptr<ProfileText> log = ProfileText::Read(*logPath_);
    // Only an estimate for the list of programs: a section that cannot be read counts nothing.
    for (const auto& group : *fileGroupMap_) {
        try {
            log->ReadSection(group->name, [&](const std::string& key, const std::string& value) {
                LogRecord record;
                try {
                    record = ReadLogRecord(value, key);
                } catch (CException* e) {
                    e->Delete();  // a record that cannot name a folder takes no room here
                    return;
                }
                const Destination* folder = destinationMap_->Lookup(record.destinationId);
                if (folder == nullptr || *folder->GetPath() == '\0') return;
                const std::string path = std::string(folder->GetPath()) + key;
                // The system compares names without regard to letter case.
                std::string name = path;
                for (char& c : name)
                    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                os::FileStatus status;
                os::ErrorCode error = 0;
                if (!counted.insert(name).second ||
                    !os::GetFileStatus(path.c_str(), &status, &error))
                    return;
                bytes += status.size;
            });
        } catch (CException* e) {
            e->Delete();
        }
    }
    const std::uint64_t kib = (bytes + 1023) / 1024;
    return kib > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kib);
}

InstallPath SetupRun::InstallDirectory() const {
    InstallPath directory;
    if (const Destination* main = destinationMap_->Lookup(0)) directory = main->GetPath();
    return directory;
}

void SetupRun::NoteStop(RunOutcome reason) {
    // A flag of its own is needed: stopReason_ starts as failed, so its value cannot tell a noted
    // failure from none. After damagedMedia a later cancelled is dropped, and the exit code is 7,
    // not 5.
    if (stopNoted_) return;
    stopNoted_ = true;
    stopReason_ = reason;
}

void SetupRun::NoteCopyEnded(const CopyResult& result) {
    filesNotInstalled_ += result.filesNotInstalled;
    if (result.restartNeeded) restartNeeded_ = true;
    if (!result.sourceFolder.empty()) *sourcePath_ = result.sourceFolder;
    if (!result.Stopped()) return;
    NoteStop(StopReasonOf(result.stop));
    SetAborted();
}

std::string SetupRun::JournalPath() const {
    InstallPath path = *logPath_;
    path.SetFileName(kJournalFileName);
    return path.Text();
}

JournalWriter& SetupRun::Journal() {
    if (journal_ == nullptr) {
        journal_ = std::make_unique<JournalWriter>(JournalPath());
        // The removal that completes a killed one keeps what that one journaled.
        if (!interruptedRemoval_.empty()) journal_->Resume(std::move(interruptedRemoval_));
        interruptedRemoval_.clear();
    }
    return *journal_;
}

void SetupRun::EndInterruptedRemoval() {
    interruptedRemoval_.clear();
    if (journal_ != nullptr) journal_->Discard();
    journal_.reset();
    os::RemoveFile(JournalPath().c_str());
}

void SetupRun::CommitJournal() {
    if (journal_ == nullptr) return;
    if (::CommitJournal(journal_->Entries(), Log())) restartNeeded_ = true;
    Log().Note("journal %s committed: %u changes kept", journal_->Path().c_str(),
               static_cast<unsigned>(journal_->Entries().size()));
    journal_->Discard();
    journal_.reset();
}

void SetupRun::RollBackJournal(RollbackServices& services, const RollbackProgress& progress) {
    if (journal_ == nullptr) return;
    Log().Note("rolling back %u changes of the install",
               static_cast<unsigned>(journal_->Entries().size()));
    RollbackResult result = RollBack(journal_->Entries(), services, Log(), progress);
    if (result.restartNeeded) undoAtRestart_ = true;
    Log().Note("rollback: %d changes undone, %d could not be%s", result.undone, result.failed,
               result.restartNeeded ? ", the rest waits for the restart" : "");
    journal_->Discard();
    journal_.reset();
}

bool SetupRun::RecoverInterruptedRun(RollbackServices& services) {
    std::string path = JournalPath();
    if (!os::FileExists(path.c_str())) return false;
    std::vector<JournalEntry> entries = ReadJournal(path);
    if (IsRemovalJournal(entries)) {
        Log().Note("recovery: %s holds %u changes of a removal that did not end; it is completed",
                   path.c_str(), static_cast<unsigned>(entries.size()));
        interruptedRemoval_ = std::move(entries);
        return true;
    }
    Log().Note("recovery: %s holds %u changes of a run that did not end; rolling them back",
               path.c_str(), static_cast<unsigned>(entries.size()));
    RollbackResult result = RollBack(entries, services, Log());
    if (result.restartNeeded) restartNeeded_ = true;
    Log().Note("recovery: %d changes undone, %d could not be%s", result.undone, result.failed,
               result.restartNeeded ? ", the rest waits for the restart" : "");
    os::RemoveFile(path.c_str());
    return true;
}

void SetupRun::EndJournal(bool started, int lastPageId, RollbackServices& services) {
    if (journal_ == nullptr) return;
    const RunOutcome outcome = Outcome(started, lastPageId);
    if (IsRemovalJournal(journal_->Entries())) {
        if (outcome == RunOutcome::completed || outcome == RunOutcome::restartNeeded) {
            Log().Note("journal %s of the removal deleted: the removal is complete",
                       journal_->Path().c_str());
            journal_->Discard();
        } else {
            Log().Note("journal %s of the removal kept: the next setup completes the removal",
                       journal_->Path().c_str());
        }
        journal_.reset();
        return;
    }
    switch (outcome) {
        case RunOutcome::completed:
        case RunOutcome::someFilesNotInstalled:
        case RunOutcome::restartNeeded:
        // A repair that could not mend every file keeps what it mended.
        case RunOutcome::repairIncomplete:
            CommitJournal();
            break;
        default:
            RollBackJournal(services);
            break;
    }
}

RunOutcome SetupRun::Outcome(bool started, int lastPageId) const {
    if (!started) return RunOutcome::notStarted;
    if (aborted_ || lastPageId == kNotInstalledPage)
        return undoAtRestart_ ? RunOutcome::restartNeeded : stopReason_;
    if (differences_ > 0) return RunOutcome::differencesFound;
    if (unrepaired_ > 0) return RunOutcome::repairIncomplete;
    return CompletedOutcome(filesNotInstalled_, restartNeeded_);
}
