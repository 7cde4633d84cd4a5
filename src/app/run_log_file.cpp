#include "app/run_log_file.h"

#include <cstdio>

#include "toolkit/exceptions.h"

RunLogFile::RunLogFile(const std::string& path, Clock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::time(nullptr); };
    CFileException error;
    if (!file_.Open(
            path.c_str(),
            CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary,
            &error))
        CFileException::Throw(error.m_cause, path.c_str());
}

void RunLogFile::Line(const std::string& text) {
    if (!file_.IsOpen()) return;
    std::string line = LocalTimeStamp(clock_()) + " " + text + "\r\n";
    try {
        file_.Write(line.data(), static_cast<unsigned>(line.size()));
    } catch (CException* e) {
        e->Delete();
        file_.Abort();
    }
}

std::string LocalTimeStamp(std::time_t time) {
    std::tm* local = std::localtime(&time);
    if (local == nullptr) return "0000-00-00 00:00:00";
    char text[80];  // room for any values the fields can hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
                  local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
    return text;
}
