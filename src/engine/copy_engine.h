// CopyEngine: the work of the copy page without its windows. It walks the source files in list
// order, installs those of selected groups through a reader of its own for each, and keeps the
// byte progress; what needs the platform or the user goes through its CopyEnvironment.
//
// A Cancel is answered at the next block of stored bytes (or, when no block is left, at the end
// of the run): ConfirmExit, and on Yes the run is aborted. The block hook's answer then stops the
// read, the codec and the member (whose temporary file goes), and no diskette is asked for.
#pragma once

#include <cstdint>
#include <string>

#include "engine/source_reader.h"
#include "paths/install_path.h"

class CopyEnvironment;
class DestinationMap;
class RunLog;
class SourceFileList;
class TargetMap;
struct SourceFile;

// The tables and the log a copy works with.
struct CopyTables {
    const DestinationMap* destinations = nullptr;
    TargetMap* targets = nullptr;
    InstallPath logPath;
    RunLog* runLog = nullptr;  // told each source file and each member's decision; may be null
};

// Percentage of a file written so far: written × 100 / size, 100 for an empty file, at most 100.
int CopyPercent(std::uint32_t written, std::uint32_t expandedSize);

class CopyEngine : private SourceReader::Host {
  public:
    enum class Outcome {
        completed,  // every source file was dealt with (the run may be aborted during the last)
        stopped,    // the aborted flag stopped the walk before a further source file
    };

    CopyEngine(CopyEnvironment& environment, const CopyTables& tables);
    virtual ~CopyEngine() = default;

    // Installs every source file whose group is selected, in list order. The log's records go
    // through one writer for the run, closed when the run ends (also by an exception). A Cancel
    // still waiting at the end is answered before Run returns.
    Outcome Run(const SourceFileList& files);

    // Answers a pending Cancel: ConfirmExit, and on Yes SetAborted. True when the run is aborted
    // (by this answer or before).
    bool AnswerCancelRequest();

    std::uint32_t BytesDone() const { return bytesDone_; }
    // Source files and members that should have been installed and were not: a failure answered
    // with Continue (the rest of that file), a new file that could not be put in place.
    int FilesNotInstalled() const { return filesNotInstalled_; }
    // A new file waits for the next system start to replace the existing one.
    bool RestartNeeded() const { return restartNeeded_; }
    // Records went into the uninstall log (a file was installed, kept or left to the restart).
    bool LoggedFiles() const { return loggedFiles_; }

  private:
    // Makes the file reachable, then copies it or expands its members. Never throws: failures
    // end in the aborted flag or in a question to the user.
    void InstallSource(const SourceFile& file, const InstallContext& context);
    void CopyPlainFile(const SourceFile& file, SourceReader& reader, const InstallPath& path,
                       const InstallContext& context);
    void InstallArchive(const SourceFile& file, SourceReader& reader,
                        const InstallContext& context);
    // Adds a finished file's bytes to the progress and shows it complete, so the gauge ends at
    // its total (block boundaries alone stop short of each file's end).
    void FinishEntry(const InstallEntry& entry);
    // InstallMember, noting when a failure lies on the destination side.
    void InstallMember(InstallEntry& entry);

    // SourceReader::Host: progress, messages and the cancel answer; the next diskette.
    bool OnSourceBlock(SourceReader& reader) override;
    bool FindNextPart(const std::string& name, int disketteNumber, InstallPath* path) override;

    // The run log's line for a finished member.
    void LogDecision(const InstallEntry& entry);

    CopyEnvironment& environment_;
    CopyTables tables_;
    RunLog& runLog_;
    std::uint32_t bytesDone_ = 0;
    int filesNotInstalled_ = 0;
    bool restartNeeded_ = false;
    bool loggedFiles_ = false;
    bool destinationFailed_ = false;  // the failure being handled lies on the destination side
};
