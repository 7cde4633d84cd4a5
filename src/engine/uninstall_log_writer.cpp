#include "engine/uninstall_log_writer.h"

#include "engine/uninstall_log.h"
#include "profile/profile_section.h"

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
            CloseHandle();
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
    if (!fallBack_ && WriteValue(groupName, destinationPath.GetFileName(),
                                 LogRecordValue(destinationId, installed, replaced)))
        return;
    WriteLogRecord(logPath_, groupName, destinationPath, destinationId, installed, replaced);
}

bool UninstallLogWriter::WriteValue(const std::string& section, const std::string& key,
                                    const std::string& value) {
    IniDocument::Change change = document_.SetValue(section, key, value);
    return change.none || WriteChangedText(change.firstLine, change.oneLine);
}

bool UninstallLogWriter::WriteChangedText(std::size_t firstLine, bool oneLine) {
    // Only the changed lines go to disk: the text before them is the file's already, and a line
    // replaced by one of the same length leaves the rest too. A new key of the last section, the
    // usual record, is an append of its line. The file is cut only when its text got shorter (a
    // value replaced by a shorter one), which an append never needs.
    std::size_t end = oneLine ? firstLine + 1 : static_cast<std::size_t>(-1);
    std::string text = document_.TextFrom(firstLine, end);
    std::size_t offset = document_.TextSizeBefore(firstLine);
    std::size_t size = oneLine ? size_ : offset + text.size();
    os::ErrorCode error = 0;
    if (os::WriteFileAt(file_, static_cast<unsigned long>(offset), text.data(),
                        static_cast<unsigned long>(text.size()),
                        size < size_ ? os::FileEnd::AfterWrite : os::FileEnd::Keep, &error)) {
        size_ = size;
        return true;
    }
    // The handle is given up, so that the platform's writer can open the file.
    CloseHandle();
    fallBack_ = true;
    return false;
}

void UninstallLogWriter::WriteInstalledFiles() {
    std::vector<InstalledFile> files;
    files.swap(installedFiles_);
    if (files.empty()) return;
    if (!fallBack_ && !IsOpen()) fallBack_ = logPath_.IsEmpty() || !Open();
    if (!fallBack_) {
        // Every record into the document first, then the text from the first changed line on in
        // one write.
        std::size_t first = static_cast<std::size_t>(-1);
        for (const InstalledFile& file : files) {
            IniDocument::Change change = document_.SetValue(
                kInstalledFilesSection, InstalledFileKey(file.destinationId, file.name),
                InstalledFileValue(file));
            if (!change.none && change.firstLine < first) first = change.firstLine;
        }
        if (first == static_cast<std::size_t>(-1) || WriteChangedText(first, false)) return;
    }
    std::vector<SectionRecord> records;
    for (const InstalledFile& file : files)
        records.push_back(
            {InstalledFileKey(file.destinationId, file.name), InstalledFileValue(file)});
    WriteSectionRecords(logPath_, kInstalledFilesSection, records);
}

void UninstallLogWriter::Close() {
    WriteInstalledFiles();
    CloseHandle();
}

void UninstallLogWriter::CloseHandle() {
    if (!IsOpen()) return;
    os::ErrorCode error = 0;
    os::CloseFile(file_, &error);
    file_ = os::kNoFile;
}
