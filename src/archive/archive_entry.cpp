#include "archive/archive_entry.h"

#include "paths/path_text.h"
#include "toolkit/exceptions.h"

const CRuntimeClass ArchiveEntry::runtimeClass{"ArchiveEntry", &CheckedFile::runtimeClass};

void ArchiveEntry::SetOutputPath(const char* path) {
    outputPath_ = std::string(path ? path : "").substr(0, kEntryNameSize);
}

std::string ArchiveEntry::GetMemberFileName() const {
    std::string name = header_.Name();
    std::string::size_type slash = name.find_last_of("\\/");
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    // "dir\sub/a.txt" gives "a.txt"; "dir\" leaves an empty component and throws, reporting the
    // whole name.
    if (last.empty() || last == "." || last == ".." || last.find(':') != std::string::npos ||
        IsDeviceName(last))
        CFileException::Throw(CFileException::badPath, name.c_str());
    return last;
}

void ArchiveEntry::CreateOutput() {
    writingOutput_ = false;
    statusInPlace_ = false;
    OpenForWrite(InstallPath(outputPath_));
    writingOutput_ = true;
    writeCount_ = 0;
    crc_ = 0;
}

void ArchiveEntry::Close() {
    const bool output = writingOutput_ && IsOpen();
    writingOutput_ = false;
    statusInPlace_ = false;
    if (output) {
        // Throws, with the file closed, when the time cannot be set.
        FinishWithTime(header_.modifiedTime);
        statusInPlace_ = HasAttributes(static_cast<std::uint8_t>(header_.attributes & 0xFF));
    }
    CStdioFile::Close();
}

void ArchiveEntry::ApplyTimeAndAttributes() {
    if (statusInPlace_) {
        statusInPlace_ = false;
        return;
    }
    // Setting them by name fails with the cause of a missing file when it is gone.
    CFileStatus status;
    status.m_mtime = header_.modifiedTime;
    status.m_attribute = static_cast<std::uint8_t>(header_.attributes & 0xFF);
    CFile::SetStatus(outputPath_.c_str(), status);
}

void ArchiveEntry::FillFromFile() {
    std::string name = header_.Name();
    CFileStatus status;
    if (!CFile::GetStatus(name.c_str(), status))
        CFileException::Throw(CFileException::fileNotFound, name.c_str());
    header_.modifiedTime = static_cast<std::int32_t>(status.m_mtime);
    header_.attributes = status.m_attribute;
    header_.expandedSize = static_cast<std::uint32_t>(status.m_size);
}
