#include "engine/copy_engine.h"

#include "engine/copy_environment.h"
#include "engine/folder_cache.h"
#include "engine/install_entry.h"
#include "engine/uninstall_log_writer.h"
#include "profile/destination_map.h"
#include "profile/source_file_list.h"
#include "errors/setup_exceptions.h"
#include "toolkit/exceptions.h"

bool IsMediaFailure(const CException* e) {
    return e->IsKindOf(RuntimeClassOf<CFileException>()) ||
           e->IsKindOf(RuntimeClassOf<CArchiveException>()) ||
           e->IsKindOf(RuntimeClassOf<CMultiFileException>()) ||
           e->IsKindOf(RuntimeClassOf<CZLibException>());
}

int CopyPercent(std::uint32_t written, std::uint32_t expandedSize) {
    if (expandedSize == 0) return 100;
    // Wide enough for files of more than 42 MB, where written × 100 leaves 32 bits.
    std::uint64_t percent = std::uint64_t{written} * 100u / expandedSize;
    return percent > 100u ? 100 : static_cast<int>(percent);
}

namespace {

std::uint32_t Unsigned(std::int32_t value) {
    return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
}

}  // namespace

CopyEngine::CopyEngine(CopyEnvironment& environment, const CopyTables& tables)
    : environment_(environment), tables_(tables) {}

CopyEngine::Outcome CopyEngine::Run(const SourceFileList& files) {
    bytesDone_ = 0;
    filesNotInstalled_ = 0;
    restartNeeded_ = false;
    FolderCache folders;
    UninstallLogWriter log(tables_.logPath);
    const InstallContext context{*tables_.destinations, tables_.targets, environment_, folders,
                                 log};
    for (const auto& file : files) {
        if (environment_.IsAborted()) return Outcome::stopped;
        if (!file->IsSelected()) continue;
        environment_.ShowSourceFile(file->name);
        InstallSource(*file, context);
    }
    // A Cancel pressed after the last block (small files have none) is answered at the end.
    AnswerCancelRequest();
    return Outcome::completed;
}

bool CopyEngine::AnswerCancelRequest() {
    if (environment_.IsAborted()) return true;
    if (!environment_.TakeCancelRequest() || !environment_.ConfirmExit()) return false;
    environment_.SetAborted();
    return true;
}

void CopyEngine::InstallSource(const SourceFile& file, const InstallContext& context) {
    SourceReader reader(file.disketteNumber, *this);
    InstallPath path;
    destinationFailed_ = false;
    try {
        if (!environment_.FindSourceFile(file.name, file.disketteNumber)) {
            environment_.SetAborted();
        } else {
            path = environment_.GetSourcePath();
            path.SetFileName(file.name);
            if (file.kind == SourceFile::kPlainFile &&
                file.destinationId == DestinationMap::kNotInstalledId) {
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
            CopyFailure failure = destinationFailed_  ? CopyFailure::destination
                                  : IsMediaFailure(e) ? CopyFailure::media
                                                      : CopyFailure::other;
            if (environment_.AskContinue(e, fileName, failure))
                ++filesNotInstalled_;
            else
                environment_.SetAborted();
        }
        e->Delete();
    }
    if (reader.IsOpen()) reader.Abort();
}

namespace {

std::string GroupName(const SourceFile& file) {
    return file.group ? file.group->name : std::string();
}

}  // namespace

void CopyEngine::CopyPlainFile(const SourceFile& file, SourceReader& reader,
                               const InstallPath& path, const InstallContext& context) {
    InstallEntry entry(reader, GroupName(file), context);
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
        if (environment_.IsAborted()) break;
        InstallMember(entry);
        FinishEntry(entry);
        entry.ResetFlags();
    }
}

void CopyEngine::InstallMember(InstallEntry& entry) {
    try {
        entry.InstallMember();
    } catch (...) {
        destinationFailed_ = entry.OutputFailed();
        throw;
    }
}

void CopyEngine::FinishEntry(const InstallEntry& entry) {
    if (entry.decision == InstallEntry::Decision::notPlaced) ++filesNotInstalled_;
    if (entry.decision == InstallEntry::Decision::replaceAtRestart) restartNeeded_ = true;
    const EntryHeader& header = entry.Header();
    bytesDone_ += header.expandedSize;
    if (header.destinationId != DestinationMap::kNotInstalledId && !environment_.IsAborted())
        environment_.ShowProgress(bytesDone_, entry.destinationPath, 100);
}

bool CopyEngine::OnSourceBlock(SourceReader& reader) {
    if (environment_.IsAborted()) return false;
    environment_.PumpMessages();
    if (AnswerCancelRequest()) return false;
    const InstallEntry* entry = reader.Member();
    if (entry != nullptr) {
        std::uint32_t written = static_cast<std::uint32_t>(entry->GetWriteCount());
        environment_.ShowProgress(bytesDone_ + written, entry->destinationPath,
                                  CopyPercent(written, entry->Header().expandedSize));
    }
    return true;
}

bool CopyEngine::FindNextPart(const std::string& name, int disketteNumber, InstallPath* path) {
    // No diskette is asked for in an aborted run, nor before a pending Cancel is answered: a Yes
    // stops the read as at a block.
    if (AnswerCancelRequest()) AfxThrowUserException();
    if (!environment_.FindSourceFile(name, disketteNumber)) {
        environment_.SetAborted();
        return false;
    }
    *path = environment_.GetSourcePath();
    return path->SetFileName(name);
}
