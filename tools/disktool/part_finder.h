// The archive reader of disktool: follows a multi-part archive through the numbered sibling
// folders of a diskette set (...\DISK01\X.AR1, then ...\DISK02\X.AR2).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/multi_file_reader.h"

class DisketteSetReader : public MultiFileReader {
  public:
    // Called after every block read with the number of stored bytes read so far.
    std::function<void(std::int32_t)> onBlock;
    bool OnBlockBoundary() override {
        if (onBlock) onBlock(GetReadCount());
        return true;
    }

  protected:
    // Beside the current part first, then in the folder whose name ends in the next diskette
    // number (the current folder's last two digits plus one).
    bool FindNextPart(const std::string& name, InstallPath* path) override;
};

// The folder that follows `directory` in a diskette set: its last two characters read as a
// number n > 0 are replaced by n + 1 (at least two digits). Empty when it has no such number.
std::string NextDisketteFolder(const std::string& directory);

// The bytes of the part files of the archive whose first part is `firstPart`, found as the reader
// finds them (for a progress total).
std::uint64_t ArchivePartBytes(const std::string& firstPart);

// A host path made absolute (disktool takes host paths on every platform).
std::string AbsoluteHostPath(const std::string& path);
