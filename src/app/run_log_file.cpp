#include "app/run_log_file.h"

#include <cstdio>

#include "toolkit/exceptions.h"
#include "toolkit/file.h"

RunLogFile::RunLogFile(const std::string& path, Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::time(nullptr); };
    // Made empty first, through the file class, so that a failure carries its file error; then
    // opened again shared, so that others can read it while the run writes.
    CFile created;
    CFileException error;
    if (!created.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary,
                      &error))
        CFileException::Throw(error.m_cause, path.c_str());
    created.Close();
    os::ErrorCode code = 0;
    file_ = os::OpenFile(path.c_str(), os::OpenMode::ReadWriteShared, &code);
    if (file_ == os::kNoFile) CFileException::Throw(CFileException::genericException, path.c_str());
}

RunLogFile::~RunLogFile() {
    Close();
}

void RunLogFile::Line(const std::string& text) {
    if (file_ == os::kNoFile) return;
    std::string line = LocalTimeStamp(clock_()) + " " + text + "\r\n";
    os::ErrorCode code = 0;
    if (!os::WriteFile(file_, line.data(), static_cast<unsigned long>(line.size()), &code)) Close();
}

void RunLogFile::Close() {
    if (file_ == os::kNoFile) return;
    os::ErrorCode ignored = 0;
    os::CloseFile(file_, &ignored);
    file_ = os::kNoFile;
}

std::string LocalTimeStamp(std::time_t time) {
    std::tm* local = std::localtime(&time);
    if (local == nullptr) return "0000-00-00 00:00:00";
    char text[80];  // room for any values the fields can hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
                  local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
    return text;
}
