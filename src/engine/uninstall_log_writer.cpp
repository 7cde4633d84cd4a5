#include "engine/uninstall_log_writer.h"

#include "engine/uninstall_log.h"

bool UninstallLogWriter::Open() {
    os::ErrorCode error = 0;
    file_ = os::OpenFile(logPath_, os::OpenMode::ReadWriteShared, &error);
    if (file_ == os::kNoFile) return false;
    std::string text;
    char block[4096];
    for (;;) {
        long got = os::ReadFile(file_, block, sizeof block, &error);
        if (got < 0) {
            // A log that cannot be read is never overwritten from a partial copy.
            Close();
            return false;
        }
        if (got == 0) break;
        text.append(block, static_cast<std::size_t>(got));
    }
    document_ = IniDocument(text);
    return true;
}

void UninstallLogWriter::Write(const std::string& groupName, const InstallPath& destinationPath,
                               int destinationId, bool installed, bool replaced) {
    if (!fallBack_ && !IsOpen()) fallBack_ = logPath_.IsEmpty() || !Open();
    if (!fallBack_) {
        document_.SetValue(groupName, destinationPath.GetFileName(),
                           LogRecordValue(destinationId, installed, replaced));
        std::string text = document_.Text();
        os::ErrorCode error = 0;
        if (os::RewriteFile(file_, text.data(), static_cast<unsigned long>(text.size()), &error))
            return;
        // The handle is given up, so that the platform's writer can open the file.
        Close();
        fallBack_ = true;
    }
    WriteLogRecord(logPath_, groupName, destinationPath, destinationId, installed, replaced);
}

void UninstallLogWriter::Close() {
    if (!IsOpen()) return;
    os::ErrorCode error = 0;
    os::CloseFile(file_, &error);
    file_ = os::kNoFile;
}
