// One record of a group's file section: a plain file or a multi-file archive on an install
// diskette, with the fields the profile gives it. The copy engine reads and installs it.
#pragma once

#include <cstdint>
#include <string>

#include "profile/file_group.h"

struct SourceFile {
    // Kinds of source file; any other kind is located on its diskette but nothing is installed.
    static constexpr std::int32_t kPlainFile = 0;
    static constexpr std::int32_t kArchive = 1;

    // The fields in the order of the record (the continues flag is the sign of its diskette).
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

    std::string name;             // file name in the source directory (first part of an archive)
    std::int32_t kind;            // kPlainFile, kArchive or another value
    std::int32_t size;            // bytes for the progress total; a plain file's length
    std::int32_t memberCount;     // files an archive holds; one that ends before them is damaged
    std::int32_t disketteNumber;  // the diskette that holds the (first part) file
    bool continues;               // an archive whose part files go on to the next diskette
    std::int32_t destinationId;   // of a plain file; DestinationMap::kNotInstalledId: not copied
    std::string text;             // record field 5: an archive's header digest, when it holds one
    const FileGroup* group;       // not owned
};
