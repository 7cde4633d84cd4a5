#include "engine/copy_engine.h"

#include "engine/copy_environment.h"
#include "engine/install_entry.h"
#include "engine/uninstall_log.h"
#include "profile/source_file_list.h"

int CopyPercent(std::uint32_t written, std::uint32_t expandedSize) {
    if (expandedSize == 0) return 100;
    // Wide enough for files of more than 42 MB, where written × 100 leaves 32 bits.
    std::uint64_t percent = std::uint64_t{written} * 100u / expandedSize;
    return percent > 100u ? 100 : static_cast<int>(percent);
}

CopyEngine::CopyEngine(CopyEnvironment& environment, const CopyTables& tables)
    : environment_(environment), tables_(tables) {}

CopyEngine::Outcome CopyEngine::Run(const SourceFileList& files) {
    bytesDone_ = 0;
    ensured_.clear();
    logWriter_ = std::make_unique<UninstallLogWriter>(tables_.logPath);
    Outcome outcome;
    try {
        outcome = RunFiles(files);
    } catch (...) {
        logWriter_.reset();
        throw;
    }
    logWriter_.reset();
    return outcome;
}

CopyEngine::Outcome CopyEngine::RunFiles(const SourceFileList& files) {
    for (const auto& file : files) {
        if (environment_.IsAborted()) return Outcome::stopped;
        if (!file->IsSelected()) continue;
        environment_.ShowSourceFile(file->name);
        file->Install(*this);
    }
    return Outcome::completed;
}

bool CopyEngine::EnsureDirectory(const InstallPath& directory) {
    if (ensured_.count(directory.Text()) != 0) return false;
    directory.EnsureDirectory(true);
    ensured_.insert(directory.Text());
    return true;
}

void CopyEngine::RecordInstalledFile(const std::string& groupName,
                                     const InstallPath& destinationPath, int destinationId,
                                     bool installed, bool replaced) {
    if (logWriter_)
        logWriter_->Write(groupName, destinationPath, destinationId, installed, replaced);
    else
        WriteLogRecord(tables_.logPath, groupName, destinationPath, destinationId, installed,
                       replaced);
}

void CopyEngine::OnSourceBlock(SourceFile& file) {
    if (!environment_.IsAborted()) ShowCopyProgress(file);
}

void CopyEngine::ShowCopyProgress(SourceFile& file) {
    if (currentEntry_ == nullptr) return;
    environment_.PumpMessages();
    if (cancelRequest_) {
        if (environment_.ConfirmExit()) {
            file.Abort();
            environment_.SetAborted();
            cancelled_ = true;
            return;
        }
        cancelRequest_ = false;
    }
    std::uint32_t written = static_cast<std::uint32_t>(currentEntry_->GetWriteCount());
    environment_.ShowProgress(bytesDone_ + written, currentEntry_->destinationPath,
                              CopyPercent(written, currentEntry_->Header().expandedSize));
}

void CopyEngine::FinishEntry(const InstallEntry& entry) {
    const EntryHeader& header = entry.Header();
    bytesDone_ += header.expandedSize;
    if (header.destinationId != -1 && !environment_.IsAborted())
        environment_.ShowProgress(bytesDone_, entry.destinationPath, 100);
}

bool CopyEngine::FindNextPart(SourceFile& file, const std::string& name, InstallPath* path) {
    file.disketteNumber += 1;
    if (!environment_.FindSourceFile(name, file.disketteNumber)) {
        environment_.SetAborted();
        return false;
    }
    *path = environment_.GetSourcePath();
    return path->SetFileName(name);
}
