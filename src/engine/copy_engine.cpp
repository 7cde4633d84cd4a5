/*
 * Walks the source files and installs those of selected groups, turning the outcomes into log
 * lines, counters and gauge positions. Run hands each file to InstallSource, which opens a reader
 * and treats the file as plain or as an archive; both ways lead through InstallMember and
 * FinishEntry. While bytes are read, the reader calls back into OnSourceBlock and FindNextPart,
 * where a Cancel is answered. Failures travel as exceptions up to InstallSource, which asks the
 * user or sets the environment's aborted flag. bytesDone_ moves only when a file is finished or
 * passed over; the block callback adds the current file's share.
 */
#include "engine/copy_engine.h"

#include "engine/copy_environment.h"
#include "engine/folder_cache.h"
#include "engine/install_entry.h"
#include "engine/uninstall_log_writer.h"
#include "profile/destination_map.h"
#include "profile/source_file_list.h"
#include "errors/setup_exceptions.h"
#include "toolkit/exceptions.h"
#include "toolkit/run_log.h"

bool IsMediaFailure(const CException* e) {
    // A failed write to the destination can be a CFileException too, so InstallSource tests
    // destinationFailed_ before it asks here.
    return e->IsKindOf(RuntimeClassOf<CFileException>()) ||
           e->IsKindOf(RuntimeClassOf<CArchiveException>()) ||
           e->IsKindOf(RuntimeClassOf<CMultiFileException>()) ||
           e->IsKindOf(RuntimeClassOf<CZLibException>());
}

int CopyPercent(std::uint32_t written, std::uint32_t expandedSize) {
    if (expandedSize == 0) return 100;
    // Wide enough for files of more than 42 MB, where written × 100 leaves 32 bits.
    std::uint64_t percent = std::uint64_t{written} * 100u / expandedSize;
    // The division drops fractions: 2 of 3 bytes give 200 / 3 = 66. The cap covers output beyond
    // the stated size: 300 of 200 bytes would give 150.
    return percent > 100u ? 100 : static_cast<int>(percent);
}

namespace {

std::uint32_t Unsigned(std::int32_t value) {
    // A negative profile number becomes 0, which ExpectContents takes as no expectation; a bare
    // cast would turn -1 into 4294967295.
    return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
}

std::string GroupName(const SourceFile& file) {
    return file.group ? file.group->name : std::string();
}

}  // namespace

CopyEngine::CopyEngine(CopyEnvironment& environment, const CopyTables& tables)
    : environment_(environment),
      tables_(tables),
      runLog_(tables.runLog != nullptr ? *tables.runLog : RunLog::Discard()) {}

CopyEngine::Outcome CopyEngine::Run(const SourceFileList& files) {
    bytesDone_ = 0;
    filesNotInstalled_ = 0;
    restartNeeded_ = false;
    loggedFiles_ = false;
    FolderCache folders;
    UninstallLogWriter log(tables_.logPath);
    // The context refers to the folder cache and the log, so both live here for the whole run and
    // serve every source file. The destinations pointer must not be null.
    const InstallContext context{*tables_.destinations, tables_.targets, environment_, folders,
                                 log};
    for (const auto& file : files) {
        if (environment_.IsAborted()) return Outcome::stopped;
        if (!file->IsSelected()) {
            runLog_.Note("skipped %s: its group %s is not selected", file->name.c_str(),
                         GroupName(*file).c_str());
            continue;
        }
        runLog_.Note("source %s (diskette %d, group %s)", file->name.c_str(),
                     static_cast<int>(file->disketteNumber), GroupName(*file).c_str());
        environment_.ShowSourceFile(file->name);
        InstallSource(*file, context);
    }
    // A Cancel pressed after the last block (small files have none) is answered at the end.
    AnswerCancelRequest();
    return Outcome::completed;
}

bool CopyEngine::AnswerCancelRequest() {
    if (environment_.IsAborted()) return true;
    // The order matters: TakeCancelRequest clears the request, so ConfirmExit runs only for a real
    // one, and after a No the question does not return until Cancel is pressed again.
    if (!environment_.TakeCancelRequest() || !environment_.ConfirmExit()) return false;
    environment_.SetAborted();
    return true;
}

void CopyEngine::InstallSource(const SourceFile& file, const InstallContext& context) {
    SourceReader reader(file.disketteNumber, *this);
    // Declared outside the try block so that the handler can name the file; still empty when the
    // failure came before the file was found.
    InstallPath path;
    // Left over from an earlier file, the flag would blame this file's media failure on the
    // destination.
    destinationFailed_ = false;
    try {
        if (!environment_.FindSourceFile(file.name, file.disketteNumber)) {
            environment_.SetAborted();
        } else {
            // Asked for only now, because FindSourceFile may have moved the source directory.
            path = environment_.GetSourcePath();
            path.SetFileName(file.name);
            if (file.kind == SourceFile::kPlainFile &&
                file.destinationId == DestinationMap::kNotInstalledId) {
                runLog_.Note("not installed %s: destination -1", file.name.c_str());
                // The file is never opened, yet its size counts, so the progress position moves
                // past it.
                bytesDone_ += static_cast<std::uint32_t>(file.size);
            } else if (file.kind == SourceFile::kPlainFile) {
                reader.OpenForRead(path);
                CopyPlainFile(file, reader, path, context);
            } else if (file.kind == SourceFile::kArchive) {
                // The profile's member count and size (the members' expanded sizes): an archive
                // that ends before them is damaged.
                reader.ExpectContents(Unsigned(file.memberCount), Unsigned(file.size));
                reader.OpenArchive(path);
                InstallArchive(file, reader, context);
            }
        }
    } catch (CException* e) {
        if (e->IsKindOf(RuntimeClassOf<CUserException>())) {
            // A read stopped by a confirmed cancel.
            environment_.SetAborted();
        } else {
            std::string fileName = path.IsEmpty() ? file.name : path.GetFileName();
            // The destination flag comes first: a full disk raises a CFileException, which
            // IsMediaFailure alone would put down to the media.
            CopyFailure failure = destinationFailed_  ? CopyFailure::destination
                                  : IsMediaFailure(e) ? CopyFailure::media
                                                      : CopyFailure::other;
            if (environment_.AskContinue(e, fileName, failure)) {
                ++filesNotInstalled_;
                runLog_.Note("not installed: the rest of %s", file.name.c_str());
            } else {
                environment_.SetAborted();
            }
        }
        // Exceptions are thrown as pointers here, so the handler that ends one deletes it, after
        // AskContinue has used its texts.
        e->Delete();
    }
    // A failure or a break out of the member loop can leave the file open; it is closed here on
    // either path.
    if (reader.IsOpen()) reader.Abort();
}

void CopyEngine::CopyPlainFile(const SourceFile& file, SourceReader& reader,
                               const InstallPath& path, const InstallContext& context) {
    InstallEntry entry(reader, GroupName(file), context);
    // A plain file gets the header of a stored member, with equal stored and expanded sizes, so it
    // takes the same route as an archive member. CRC 0 means that its bytes are not checked.
    EntryHeader& header = entry.Header();
    entry.SetName(path);
    header.destinationId = static_cast<std::int16_t>(file.destinationId);
    header.methodParameter = 0;
    header.expandedSize = header.storedSize = static_cast<std::uint32_t>(file.size);
    header.crc = 0;
    header.method = methodStored;
    entry.FillFromFile();
    InstallMember(entry);
    FinishEntry(entry);
}

void CopyEngine::InstallArchive(const SourceFile& file, SourceReader& reader,
                                const InstallContext& context) {
    InstallEntry entry(reader, GroupName(file), context);
    while (reader.ReadNextEntry(entry)) {
        environment_.PumpMessages();
        // Messages have just run and may have set the flag; leaving here keeps the member whose
        // header was read from being started.
        if (environment_.IsAborted()) break;
        InstallMember(entry);
        FinishEntry(entry);
        // One entry object serves all members, so its flags are reset between them, after
        // FinishEntry has read the decision.
        entry.ResetFlags();
    }
}

void CopyEngine::InstallMember(InstallEntry& entry) {
    try {
        entry.InstallMember();
    } catch (...) {
        // Recorded here because the entry is a local of the caller and is gone by the time the
        // handler in InstallSource runs.
        destinationFailed_ = entry.OutputFailed();
        throw;
    }
}

void CopyEngine::FinishEntry(const InstallEntry& entry) {
    LogDecision(entry);
    if (entry.decision != InstallEntry::Decision::skipped) loggedFiles_ = true;
    if (entry.decision == InstallEntry::Decision::notPlaced) ++filesNotInstalled_;
    if (entry.decision == InstallEntry::Decision::replaceAtRestart) restartNeeded_ = true;
    const EntryHeader& header = entry.Header();
    // Added whatever the decision, so a kept or skipped file moves the position as an installed
    // one does.
    bytesDone_ += header.expandedSize;
    if (header.destinationId != DestinationMap::kNotInstalledId && !environment_.IsAborted())
        environment_.ShowProgress(bytesDone_, entry.destinationPath, 100);
}

void CopyEngine::LogDecision(const InstallEntry& entry) {
    const char* path = entry.destinationPath.Text().c_str();
    switch (entry.decision) {
        case InstallEntry::Decision::skipped:
            runLog_.Note("not installed %s: destination -1", entry.Header().Name().c_str());
            break;
        case InstallEntry::Decision::installed:
            runLog_.Note("installed %s", path);
            break;
        case InstallEntry::Decision::replaced:
            runLog_.Note("replaced %s: the existing file was older", path);
            break;
        case InstallEntry::Decision::keptExisting:
            runLog_.Note("kept %s: the existing file is newer", path);
            break;
        case InstallEntry::Decision::replaceAtRestart:
            runLog_.Note("scheduled for replacement at restart: %s (the new file waits as %s)",
                         path, entry.temporaryPath.Text().c_str());
            break;
        case InstallEntry::Decision::notPlaced:
            runLog_.Note("not installed %s: the new file could not be put in place", path);
            break;
    }
}

bool CopyEngine::OnSourceBlock(SourceReader& reader) {
    if (environment_.IsAborted()) return false;
    // Messages run before the question, so a Cancel waiting among them is answered at this block
    // and not at the next. Returning false stops the read.
    environment_.PumpMessages();
    if (AnswerCancelRequest()) return false;
    const InstallEntry* entry = reader.Member();
    // No member is set while a header is read, and then there is no progress to show.
    if (entry != nullptr) {
        std::uint32_t written = static_cast<std::uint32_t>(entry->GetWriteCount());
        // With 10000 bytes done and 4096 of 8192 written, the position is 14096 and the file
        // stands at 50 percent.
        environment_.ShowProgress(bytesDone_ + written, entry->destinationPath,
                                  CopyPercent(written, entry->Header().expandedSize));
    }
    return true;
}

bool CopyEngine::FindNextPart(const std::string& name, int disketteNumber, InstallPath* path) {
    // No diskette is asked for in an aborted run, nor before a pending Cancel is answered: a Yes
    // stops the read as at a block.
    if (AnswerCancelRequest()) AfxThrowUserException();
    // A refused diskette ends the whole run, as it does for a file's first part.
    if (!environment_.FindSourceFile(name, disketteNumber)) {
        environment_.SetAborted();
        return false;
    }
    *path = environment_.GetSourcePath();
    return path->SetFileName(name);
}
