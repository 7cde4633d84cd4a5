// RunLogFile: the run log of option L. A plain-text file, created (or emptied) at start and
// written as the run goes: each line starts with its local time ("2026-12-18 21:30:13 ") and ends
// with CR LF, and goes to the system in one write of its own, so a run that is killed leaves every
// line it had written. Others may read the file while the run writes it.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "os/os.h"
#include "toolkit/run_log.h"

class RunLogFile : public RunLog {
  public:
    using Clock = std::function<std::time_t()>;

    // Creates the file; throws CFileException when it cannot be created. The clock gives the
    // time of each line (the system's by default).
    explicit RunLogFile(const std::string& path, Clock clock = nullptr);
    ~RunLogFile() override;
    RunLogFile(const RunLogFile&) = delete;
    RunLogFile& operator=(const RunLogFile&) = delete;

    // A line that cannot be written closes the log: the run goes on without it.
    void Line(const std::string& text) override;

  private:
    void Close();

    os::FileHandle file_ = os::kNoFile;
    Clock clock_;
};

// "YYYY-MM-DD HH:MM:SS" of a time in local time.
std::string LocalTimeStamp(std::time_t time);
