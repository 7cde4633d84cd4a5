/*
 * Holds the state of one run and turns it into paths, log lines and finally an outcome.
 * CreateRunState comes first, because most other methods dereference the tables and paths it
 * makes. ApplyCommandLine then adjusts them and picks the page sequence; OpenRunLog and Start rely
 * on what it stored. While the pages work, flags, counts and the stop reason collect here, and
 * Outcome weighs them at the end.
 */
#include "app/setup_run.h"

#include "app/command_line.h"
#include "app/run_log_file.h"
#include "engine/uninstall_log.h"
#include "toolkit/run_log.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "resources/string_table.h"

namespace {

// These four are ids of string resources, loaded once by CreateRunState.
const unsigned kSetupTitleText = 4;
const unsigned kProgramGroupText = 6;
const unsigned kProductExeText = 21;
const unsigned kDisplayNameText = 22;
const char kLogFileName[] = "mvktd.log";

}  // namespace

SetupRun::SetupRun() = default;

// Defaulted here because the header only forward declares the tables and RunLog, and unique_ptr
// needs the complete types to delete them.
SetupRun::~SetupRun() = default;

void SetupRun::CreateRunState() {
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

// The log, texts, flags and counts survive, so LogOutcome still works after this call.
// LogProfileRead, LogDestinations, WriteBack and InstallDirectory do not, as they dereference what
// is reset here.
void SetupRun::DeleteRunState() {
    destinationMap.reset();
    fileGroupMap.reset();
    targetMap.reset();
    sourceFiles.reset();
    disketteTable.reset();
    profilePath.reset();
    sourcePath.reset();
    logPath.reset();
}

void SetupRun::ApplyCommandLine(const char* commandText) {
    CommandLine commandLine(commandText, '/');
    ParsedOptions options = ApplyOptions(commandLine);
    if (options.hasDirectory) {
        sourcePath->SetDirectory(options.directory);
        profilePath->SetDirectory(options.directory);
    }
    notifyThread = options.notifyThread;
    if (options.removeMode) pages_ = &kRemovalPages;
    // These three flags are only ever raised: an option that is not given leaves an earlier true
    // in place. The notify thread and the log file, by contrast, are overwritten on each call.
    if (options.batchMode) batchMode = true;
    if (options.ignoreConditions) ignoreConditions = true;
    if (options.quietMode) quietMode = true;
    hasLogFile = options.hasLogFile;
    logFile = options.logFile;
}

int SetupRun::Start() {
    // Must follow ApplyCommandLine, which decides on removal. For a removal this replaces the
    // whole profile path, including a directory set by option D; the source folder keeps that
    // directory.
    if (RemoveMode()) *profilePath = logPath->Text();
    RunLog& log = Log();
    log.Note("%s run: profile %s, source folder %s, uninstall log %s",
             RemoveMode() ? "removal" : "install", profilePath->Text().c_str(),
             sourcePath->Text().c_str(), logPath->Text().c_str());
    return pages_->firstId;
}

void SetupRun::OpenRunLog(const char* commandText) {
    if (!hasLogFile) return;
    // If the constructor throws, log_ stays null and Log() goes on handing out the discarding log.
    log_ = std::make_unique<RunLogFile>(logFile);
    log_->Note("%s started, command line: %s", setupTitle.c_str(),
               commandText != nullptr ? commandText : "");
    log_->Note("options: %s, batch %s, quiet %s, ignore conditions %s, notify thread %u",
               RemoveMode() ? "remove" : "install", batchMode ? "yes" : "no",
               quietMode ? "yes" : "no", ignoreConditions ? "yes" : "no",
               static_cast<unsigned>(notifyThread));
}

RunLog& SetupRun::Log() const {
    return log_ != nullptr ? *log_ : RunLog::Discard();
}

void SetupRun::LogProfileRead() const {
    // The counts are cast because a printf-style call does not convert its arguments to the type
    // %u expects.
    Log().Note("%s read: %u destinations, %u groups, %u targets, %u source files, %u diskettes",
               profilePath->Text().c_str(), static_cast<unsigned>(destinationMap->GetCount()),
               static_cast<unsigned>(fileGroupMap->GetCount()),
               static_cast<unsigned>(targetMap->GetCount()),
               static_cast<unsigned>(sourceFiles->GetCount()),
               static_cast<unsigned>(disketteTable->GetCount()));
}

void SetupRun::LogDestinations() const {
    RunLog& log = Log();
    for (const auto& destination : *destinationMap)
        log.Note("destination %d: %s", static_cast<int>(destination->GetId()),
                 destination->GetPath());
    for (const auto& group : *fileGroupMap)
        log.Note("group %s: %s", group->name.c_str(),
                 group->selected != 0 ? "selected" : "not selected");
}

void SetupRun::LogOutcome(bool started, int lastPageId) const {
    RunOutcome outcome = Outcome(started, lastPageId);
    Log().Note("outcome: %s, exit code %d (%d files not installed, restart %s)",
               OutcomeText(outcome), ExitCodeOf(outcome), filesNotInstalled,
               restartNeeded ? "needed" : "not needed");
}

void SetupRun::SetSourceDirectory(const std::string& directory) {
    sourcePath->SetDirectory(directory);
}

// The leading :: reaches the free function; without it the name would find this one-argument
// member and the call would not compile.
void SetupRun::SelectGroups(int installType) {
    ::SelectGroups(*fileGroupMap, installType);
}

void SetupRun::WriteBack() {
    destinationMap->Save(*logPath);
    fileGroupMap->Save(*logPath);
    targetMap->Save(*logPath);
    // The removal deletes the items from the group they went into.
    WriteProgramGroup(*logPath, programGroup);
    Log().Note("uninstall log %s: destinations, groups, targets and program group \"%s\" written",
               logPath->Text().c_str(), programGroup.c_str());
}

void SetupRun::SetProgramGroup(const std::string& name) {
    if (name.empty() && batchMode) return;
    programGroup = name;
}

InstallPath SetupRun::InstallDirectory() const {
    InstallPath directory;
    // Lookup gives null when the table has no destination 0, and the path then stays as
    // constructed.
    if (const Destination* main = destinationMap->Lookup(0)) directory = main->GetPath();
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

RunOutcome SetupRun::Outcome(bool started, int lastPageId) const {
    if (!started) return RunOutcome::notStarted;
    // A noted reason counts only on this path. If damagedMedia was noted but the run was not
    // aborted and ended on another page, the counts decide: no files left out and a restart
    // pending give exit code 4.
    if (aborted || lastPageId == kNotInstalledPage) return stopReason_;
    return CompletedOutcome(filesNotInstalled, restartNeeded);
}
