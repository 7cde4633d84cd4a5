// VersionInfo: the version resource of one file, and the file version in its fixed part.
// The version functions come from version.dll, which is not one of the system's known DLLs: it is
// loaded from the System directory by its full path, never found by name, so that a version.dll
// beside the setup program (on a diskette or in a download folder) is never loaded.
#pragma once

#include <cstdint>
#include <memory>

struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t third = 0;
    std::uint16_t fourth = 0;
};

// Strictly greater, comparing major, minor, third and fourth in turn.
bool IsGreaterVersion(const FileVersion& a, const FileVersion& b);

class VersionInfo {
  public:
    VersionInfo() = default;
    VersionInfo(const VersionInfo&) = delete;
    VersionInfo& operator=(const VersionInfo&) = delete;

    // Reads the whole version-information block of the file. False when the file has no version
    // resource, cannot be read, or the version functions are not available.
    bool Load(const char* path);
    // The file version from the block's fixed part. False when no block is loaded or the block has
    // no fixed part; such a file counts as one without a version resource.
    bool GetFileVersion(FileVersion* version) const;
    // This file's version is strictly greater than the other's. False when either has no version.
    bool IsNewerThan(const VersionInfo& other) const;

  private:
    std::unique_ptr<unsigned char[]> block_;
};
