// ArchiveEntry: the header of one archive member and the file it is expanded into. The codec
// writes the expanded bytes through Write, which computes the entry CRC on the way.
#pragma once

#include <string>

#include "archive/archive_format.h"
#include "archive/checked_file.h"

class ArchiveEntry : public CheckedFile {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // A fresh header: tag "mfen", version 1, header length 346, continued flag 0.
    ArchiveEntry() : CheckedFile(0) {}

    EntryHeader& Header() { return header_; }
    const EntryHeader& Header() const { return header_; }

    // Copies at most 260 characters of `path` as the output path.
    void SetOutputPath(const char* path);
    const std::string& GetOutputPath() const { return outputPath_; }
    // Copies at most 259 characters into the header's name field (it always stays terminated).
    void SetName(const char* text) { header_.SetName(text); }

    // The member's file name: the last component of the header's name (after either slash).
    // Throws CFileException cause 3 (bad path) when that component is empty, "." or "..", holds
    // a colon or names a device (IsDeviceName), since such a name cannot safely become a file
    // name.
    std::string GetMemberFileName() const;

    // OpenForWrite of the output path, then write count and CRC start at 0.
    void CreateOutput();
    // Closes the file. An output file made by CreateOutput is given the header's modification
    // time through its handle first, and its attributes are compared there, so that a file that
    // already has them needs no call by name afterwards.
    void Close() override;
    // Gives the closed output file the header's modification time and attribute byte; nothing is
    // left to do when its Close found both in place.
    virtual void ApplyTimeAndAttributes();
    // Takes modification time, attribute byte and size from the file named by the header's name.
    // Throws CFileException cause 2 when that file cannot be examined.
    void FillFromFile();

  protected:
    std::string outputPath_;
    EntryHeader header_;

  private:
    bool writingOutput_ = false;  // open through CreateOutput, not yet closed
    bool statusInPlace_ = false;  // the last Close left time and attributes as they must be
};
