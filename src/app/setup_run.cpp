#include "app/setup_run.h"

#include "app/command_line.h"
#include "app/run_log_file.h"
#include "engine/copy_result.h"
#include "engine/uninstall_log.h"
#include "toolkit/run_log.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "resources/string_table.h"

namespace {

const unsigned kSetupTitleText = 4;
const unsigned kProgramGroupText = 6;
const unsigned kProductExeText = 21;
const unsigned kDisplayNameText = 22;
const char kLogFileName[] = "mvktd.log";

}  // namespace

SetupRun::SetupRun() = default;

SetupRun::~SetupRun() = default;

void SetupRun::CreateRunState() {
    destinationMap_ = std::make_unique<DestinationMap>();
    fileGroupMap_ = std::make_unique<FileGroupMap>();
    targetMap_ = std::make_unique<TargetMap>();
    sourceFiles_ = std::make_unique<SourceFileList>();
    disketteTable_ = std::make_unique<DisketteTable>();

    setupTitle_ = LoadResourceString(kSetupTitleText);
    programGroup_ = LoadResourceString(kProgramGroupText);
    productExe_ = LoadResourceString(kProductExeText);
    displayName_ = LoadResourceString(kDisplayNameText);

    profilePath_ = std::make_unique<InstallPath>();
    profilePath_->SetToModuleFile();
    profilePath_->SetExtension("ini");
    sourcePath_ = std::make_unique<InstallPath>(PathKind::ModuleDirectory);
    logPath_ = std::make_unique<InstallPath>(PathKind::WindowsDirectory);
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
}

void SetupRun::ApplyCommandLine(const char* commandText) {
    CommandLine commandLine(commandText, '/');
    ParsedOptions options = ApplyOptions(commandLine);
    if (options.hasDirectory) {
        sourcePath_->SetDirectory(options.directory);
        profilePath_->SetDirectory(options.directory);
    }
    notifyThread_ = options.notifyThread;
    if (options.removeMode) pages_ = &kRemovalPages;
    if (options.batchMode) batchMode_ = true;
    if (options.ignoreConditions) ignoreConditions_ = true;
    if (options.quietMode) quietMode_ = true;
    hasLogFile_ = options.hasLogFile;
    logFile_ = options.logFile;
}

int SetupRun::Start() {
    if (RemoveMode()) *profilePath_ = logPath_->Text();
    RunLog& log = Log();
    log.Note("%s run: profile %s, source folder %s, uninstall log %s",
             RemoveMode() ? "removal" : "install", profilePath_->Text().c_str(),
             sourcePath_->Text().c_str(), logPath_->Text().c_str());
    return pages_->firstId;
}

void SetupRun::OpenRunLog(const char* commandText) {
    if (!hasLogFile_) return;
    log_ = std::make_unique<RunLogFile>(logFile_);
    log_->Note("%s started, command line: %s", setupTitle_.c_str(),
               commandText != nullptr ? commandText : "");
    log_->Note("options: %s, batch %s, quiet %s, ignore conditions %s, notify thread %u",
               RemoveMode() ? "remove" : "install", batchMode_ ? "yes" : "no",
               quietMode_ ? "yes" : "no", ignoreConditions_ ? "yes" : "no",
               static_cast<unsigned>(notifyThread_));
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

void SetupRun::ReadProgramGroupFrom(const InstallPath& log) {
    programGroup_ = ReadProgramGroup(log, programGroup_);
}

InstallPath SetupRun::InstallDirectory() const {
    InstallPath directory;
    if (const Destination* main = destinationMap_->Lookup(0)) directory = main->GetPath();
    return directory;
}

void SetupRun::NoteStop(RunOutcome reason) {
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

RunOutcome SetupRun::Outcome(bool started, int lastPageId) const {
    if (!started) return RunOutcome::notStarted;
    if (aborted_ || lastPageId == kNotInstalledPage) return stopReason_;
    return CompletedOutcome(filesNotInstalled_, restartNeeded_);
}
