// A fresh temporary folder for one test, removed with everything in it at the end. Tests name files
// in it with program paths (X:\...): natively drive X is mapped onto the folder; on Windows the
// folder's own path is used.
#pragma once

#include <string>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Program path of the folder, with a trailing backslash (X:\ natively).
    const std::string& Path() const { return path_; }
    // Program path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + name; }
    // Host path of the folder (for checks through the host's own calls).
    const std::string& HostPath() const { return host_; }

    // Small helpers for fixtures.
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool HostExists(const std::string& name) const;

  private:
    std::string path_;
    std::string host_;
};
