// A fresh temporary folder for the files a command expands only to look at, removed with them.
#pragma once

#include <filesystem>
#include <string>

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The one scratch file a member is expanded into.
    std::string File() const { return (path_ / "member.tmp").string(); }
    // Makes the scratch file writable again (a member may be read-only) and removes it.
    void Clear() const;

  private:
    std::filesystem::path path_;
};
