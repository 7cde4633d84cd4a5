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
    size_ = text.size();
    return true;
}

void UninstallLogWriter::Write(const std::string& groupName, const InstallPath& destinationPath,
                               int destinationId, bool installed, bool replaced) {
    if (!fallBack_ && !IsOpen()) fallBack_ = logPath_.IsEmpty() || !Open();
    if (!fallBack_) {
        IniDocument::Change change =
            document_.SetValue(groupName, destinationPath.GetFileName(),
                               LogRecordValue(destinationId, installed, replaced));
        if (change.none) return;
        // Only the changed lines go to disk: the text before them is the file's already, and a
        // line replaced by one of the same length leaves the rest too. A new key of the last
        // section, the usual record, is an append of its line. The file is cut only when its text
        // got shorter (a value replaced by a shorter one), which an append never needs.
        std::size_t end = change.oneLine ? change.firstLine + 1 : static_cast<std::size_t>(-1);
        std::string text = document_.TextFrom(change.firstLine, end);
        std::size_t offset = document_.TextSizeBefore(change.firstLine);
        std::size_t size = change.oneLine ? size_ : offset + text.size();
        os::ErrorCode error = 0;
        if (os::WriteFileAt(file_, static_cast<unsigned long>(offset), text.data(),
                            static_cast<unsigned long>(text.size()),
                            size < size_ ? os::FileEnd::AfterWrite : os::FileEnd::Keep, &error)) {
            size_ = size;
            return;
        }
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
