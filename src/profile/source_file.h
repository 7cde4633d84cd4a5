// One record of a group's file section: a plain file or a multi-file archive on an install
// diskette. The profile layer gives it its fields; the copy engine installs it, reading it as an
// archive reader (src/engine/source_file.cpp defines Install).
#pragma once

#include <cstdint>
#include <string>

#include "archive/multi_file_reader.h"
#include "profile/file_group.h"

class CopyEngine;
class SourceFile;

// What a source file asks of the copy that reads it: progress after every block of its bytes,
// and the next part file of an archive that goes on on the next diskette.
class SourceFileHost {
  public:
    // Called each time the file's read count reaches a multiple of the block size.
    virtual void OnSourceBlock(SourceFile& file) = 0;
    // Makes the part file `name` that follows the current one reachable and gives its path;
    // false when it cannot be reached.
    virtual bool FindNextPart(SourceFile& file, const std::string& name, InstallPath* path) = 0;

  protected:
    ~SourceFileHost() = default;
};

class SourceFile : public MultiFileReader {
  public:
    // Kinds of source file; any other kind is located on its diskette but nothing is installed.
    static constexpr std::int32_t kPlainFile = 0;
    static constexpr std::int32_t kArchive = 1;

    SourceFile(const std::string& name, std::int32_t kind, std::int32_t size,
               std::int32_t memberCount, std::int32_t disketteNumber, bool continues,
               std::int32_t destinationId, const std::string& text, const FileGroup* group)
        : name(name),
          kind(kind),
          size(size),
          memberCount(memberCount),
          disketteNumber(disketteNumber),
          continues(continues),
          destinationId(destinationId),
          text(text),
          group(group) {}

    // True when the group that lists the file is selected.
    bool IsSelected() const { return group && group->selected; }

    // Installs the file: makes it reachable, then copies it or expands its members. Never
    // throws: failures end in the copy's aborted flag or in a question to the user.
    void Install(CopyEngine& copy);

    std::string name;             // file name in the source directory (first part of an archive)
    std::int32_t kind;            // kPlainFile, kArchive or another value
    std::int32_t size;            // bytes for the progress total; a plain file's length
    std::int32_t memberCount;     // files the entry holds; kept, not used
    std::int32_t disketteNumber;  // the diskette that holds the (first part) file
    bool continues;               // an archive whose part files go on to the next diskette
    std::int32_t destinationId;   // of a plain file; -1: not copied
    std::string text;             // record field 5; kept, not used
    const FileGroup* group;       // not owned

  protected:
    void OnBlockBoundary() override {
        if (host_ != nullptr) host_->OnSourceBlock(*this);
    }
    bool FindNextPart(const std::string& partName, InstallPath* path) override {
        return host_ != nullptr && host_->FindNextPart(*this, partName, path);
    }

  private:
    void CopyPlainFile(CopyEngine& copy, const InstallPath& path);
    void InstallArchive(CopyEngine& copy, const InstallPath& path);

    SourceFileHost* host_ = nullptr;  // the copy reading the file, during Install
};
