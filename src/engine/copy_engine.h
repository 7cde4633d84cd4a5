// CopyEngine: the work of the copy page without its windows. It walks the source files in list
// order, installs those of selected groups and keeps the byte progress; what needs the platform
// or the user goes through its CopyEnvironment.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/uninstall_log_writer.h"
#include "paths/install_path.h"
#include "profile/source_file.h"

class CopyEnvironment;
class DestinationMap;
class InstallEntry;
class SourceFileList;
class TargetMap;

// The tables and the log a copy works with.
struct CopyTables {
    const DestinationMap* destinations = nullptr;
    TargetMap* targets = nullptr;
    InstallPath logPath;
};

// Percentage of a file written so far: written × 100 / size, 100 for an empty file, at most 100.
int CopyPercent(std::uint32_t written, std::uint32_t expandedSize);

class CopyEngine : public SourceFileHost {
  public:
    enum class Outcome {
        completed,  // every source file was dealt with (an abort during the last may be set)
        stopped,    // the aborted flag stopped the walk before a further source file
    };

    CopyEngine(CopyEnvironment& environment, const CopyTables& tables);
    virtual ~CopyEngine() = default;

    // Installs every source file whose group is selected, in list order. The log's records go
    // through one writer for the run, closed when the run ends (also by an exception).
    Outcome Run(const SourceFileList& files);

    // The Cancel button: examined at the next block of the file being read.
    void RequestCancel() { cancelRequest_ = true; }
    bool IsCancelRequested() const { return cancelRequest_; }
    // The user confirmed a cancel during this copy.
    bool WasCancelled() const { return cancelled_; }

    // Progress and cancel check, run after every block of the source file being read.
    void ShowCopyProgress(SourceFile& file);
    // Adds a finished file's bytes to the progress and shows it complete, so the gauge ends at
    // its total (block boundaries alone stop short of each file's end).
    void FinishEntry(const InstallEntry& entry);

    CopyEnvironment& Environment() { return environment_; }
    const CopyTables& Tables() const { return tables_; }
    std::uint32_t BytesDone() const { return bytesDone_; }
    void AddBytesDone(std::uint32_t bytes) { bytesDone_ += bytes; }
    void SetCurrentEntry(InstallEntry* entry) { currentEntry_ = entry; }
    // EnsureDirectory of a destination folder, once per run: a folder already ensured in this run
    // is taken as it is. Answers true when the folder was ensured now, false when it came from
    // the run's list. Throws as InstallPath::EnsureDirectory.
    bool EnsureDirectory(const InstallPath& directory);
    // Takes a folder off the run's list, so that the next EnsureDirectory makes it again.
    void ForgetDirectory(const InstallPath& directory) { ensured_.erase(directory.Text()); }
    // The log record of an installed file: through the run's writer, or WriteLogRecord outside
    // a run.
    void RecordInstalledFile(const std::string& groupName, const InstallPath& destinationPath,
                             int destinationId, bool installed, bool replaced);

    // SourceFileHost
    void OnSourceBlock(SourceFile& file) override;
    bool FindNextPart(SourceFile& file, const std::string& name, InstallPath* path) override;

  private:
    Outcome RunFiles(const SourceFileList& files);

    CopyEnvironment& environment_;
    CopyTables tables_;
    std::uint32_t bytesDone_ = 0;
    InstallEntry* currentEntry_ = nullptr;  // read by the progress routine
    bool cancelRequest_ = false;
    bool cancelled_ = false;
    std::set<std::string> ensured_;                  // destination folders ensured in this run
    std::unique_ptr<UninstallLogWriter> logWriter_;  // during Run
};
