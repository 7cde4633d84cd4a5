// CopyEngine: the work of the copy page without its windows. It walks the source files in list
// order, installs those of selected groups through a reader of its own for each, and keeps the
// byte progress. What it shows or asks the user goes through a CopyUser, what it asks of the
// platform through InstallServices; how the copy ended comes back as a CopyResult.
//
// A Cancel is answered at the next block of stored bytes or between members (or, when neither is
// left, at the end of the run): ConfirmExit, and on Yes the copy stops. The block hook's answer
// then stops the read, the codec and the member (whose temporary file goes), and no diskette is
// asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/copy_result.h"
#include "engine/copy_user.h"
#include "engine/find_source_file.h"
#include "engine/source_reader.h"
#include "paths/install_path.h"

class DestinationMap;
class DisketteTable;
class InstallServices;
class JournalWriter;
class RunLog;
class SourceFileList;
class TargetMap;
struct RepairItem;
struct SourceFile;

// The tables and the log a copy works with.
struct CopyTables {
    const DestinationMap* destinations = nullptr;
    TargetMap* targets = nullptr;
    // Names a missing diskette in the run log; may be null.
    const DisketteTable* diskettes = nullptr;
    InstallPath sourceFolder;  // where source files are looked for first
    // The run's journal: the folders and files the copy makes and the uninstall log as it was go
    // into it before they change (the services' own changes are theirs to journal). May be null.
    JournalWriter* journal = nullptr;
    InstallPath logPath;
    RunLog* runLog = nullptr;  // told each source file and each member's decision; may be null
};

// Percentage of a file written so far: written × 100 / size, 100 for an empty file, at most 100.
int CopyPercent(std::uint32_t written, std::uint32_t expandedSize);

class CopyEngine : private SourceReader::Host, private DisketteSource {
  public:
    CopyEngine(CopyUser& user, InstallServices& services, const CopyTables& tables);
    virtual ~CopyEngine() = default;

    // Installs every source file whose group is selected, in list order. The log's records go
    // through one writer for the run, closed when the run ends (also by an exception). A Cancel
    // still waiting at the end is answered before Run returns.
    CopyResult Run(const SourceFileList& files);

    // Puts back the files of a repair plan (repair_plan.h), in its order, each read alone from
    // where the install read it: the plain file on its diskette, or the member whose header lies
    // at the record's offset in its part file (a member that goes on over a cut is followed onto
    // the next diskette). Only the diskettes of the items are looked for. Each is installed as the
    // copy installs a member (journal, decision against the copy there, restart replacement, the
    // log's records); a header there that is not the record's member (another set's diskettes)
    // or bytes whose CRC is not the record's are damaged media. Each item's result is set.
    // A member that goes on onto the next diskette is put back after the other files of its
    // diskette. `lastDiskette` is the last diskette of the set (0: not known).
    CopyResult Repair(std::vector<RepairItem>& items, int lastDiskette);

    // Answers a pending Cancel: ConfirmExit, and on Yes the copy stops. True when the copy is
    // stopped (by this answer or before); Result() then says why.
    bool AnswerCancelRequest();

    // How the copy has ended so far: what Run returned, with a later AnswerCancelRequest's stop.
    const CopyResult& Result() const { return result_; }
    std::uint32_t BytesDone() const { return bytesDone_; }

  private:
    // Makes the file reachable, then copies it or expands its members. Never throws: failures
    // end in a stop or in a question to the user.
    void InstallSource(const SourceFile& file, const InstallContext& context);
    void CopyPlainFile(const SourceFile& file, SourceReader& reader, const InstallPath& path,
                       const InstallContext& context);
    void InstallArchive(const SourceFile& file, SourceReader& reader,
                        const InstallContext& context);
    // Puts back one file of a repair. Never throws, as InstallSource. With `mayWait`, a member
    // that goes on onto the next diskette is not read: true then, and the caller puts it last.
    bool RepairFile(RepairItem& item, const InstallContext& context, bool mayWait);
    // A failure of a source file: the question to the user (Continue: the file is not installed)
    // or the stop.
    void AnswerFailure(CException* e, const std::string& fileName, const std::string& sourceName);
    // Adds a finished file's bytes to the progress and shows it complete, so the gauge ends at
    // its total (block boundaries alone stop short of each file's end).
    void FinishEntry(const InstallEntry& entry);
    // InstallMember, noting when a failure lies on the destination side.
    void InstallMember(InstallEntry& entry);

    // SourceReader::Host: progress, messages and the cancel answer; the next diskette.
    bool OnSourceBlock(SourceReader& reader) override;
    bool FindNextPart(const std::string& name, int disketteNumber, InstallPath* path) override;
    // True when the next part is neither in the source folder nor in the numbered sibling folder
    // of its diskette while that folder is there, or lies on a diskette after the last one the
    // source files name: no prompt could bring it.
    bool PartCannotBeBrought(const std::string& name, int disketteNumber) const;

    // The diskette search: the source folder, its numbered sibling, then the user. False (and the
    // copy stopped) when the file cannot be reached.
    bool FindSourceFile(const std::string& name, int disketteNumber);
    // DisketteSource: the search's source folder, and the prompt through the user.
    InstallPath GetSourcePath() const override { return sourcePath_; }
    void SetSourceDirectory(const std::string& directory) override;
    bool PromptForDiskette(const InstallPath& wanted, int disketteNumber) override;

    // Keeps the first reason the copy stops for.
    void Stop(CopyStop reason);
    bool Stopped() const { return result_.Stopped(); }

    // The run log's line for a finished member.
    void LogDecision(const InstallEntry& entry);

    CopyUser& user_;
    InstallServices& services_;
    CopyTables tables_;
    RunLog& runLog_;
    InstallPath sourcePath_;
    DisketteAnswer lastPromptAnswer_{};
    bool cancelledAtPrompt_ = false;  // the prompt was not shown: a Cancel was confirmed first
    CopyResult result_;
    std::uint32_t bytesDone_ = 0;
    bool destinationFailed_ = false;  // the failure being handled lies on the destination side
    int lastDiskette_ = 0;            // the highest diskette the source files name
};
