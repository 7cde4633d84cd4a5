// Finding a source file: in the source directory, then in a sibling directory named for its
// diskette (a copy of the diskettes on a hard disk, DISK01, DISK02, ...), then by asking the user
// to insert the diskette.
#pragma once

#include <string>

#include "paths/install_path.h"

class DisketteSource {
  public:
    virtual ~DisketteSource() = default;
    // The source directory (directory form).
    virtual InstallPath GetSourcePath() const = 0;
    // Moves the source directory (drive, colon and directory) for the rest of the run.
    virtual void SetSourceDirectory(const std::string& directory) = 0;
    // Asks for the diskette that holds `wanted`; true when the user confirmed and the file is
    // there, false when the user refused.
    virtual bool PromptForDiskette(const InstallPath& wanted, int disketteNumber) = 0;
};

// The path `wanted` would have in the sibling directory of diskette `disketteNumber`: the last two
// characters of its directory, read as a number, must give a value other than 0; they are
// replaced by the number written with at least two digits. False when there is no such sibling.
bool NumberedSiblingPath(const InstallPath& wanted, int disketteNumber, InstallPath* sibling);

// True when `name` can now be reached in the source directory (which may have moved to a sibling
// directory), false when the user refused the diskette.
bool FindSourceFile(DisketteSource& source, const std::string& name, int disketteNumber);

// The prompt's text: the labelled form when the diskette has a label, else the numbered form; at
// most 511 characters (a longer text is cut).
std::string DiskettePromptText(const std::string* label, int disketteNumber,
                               const std::string& drive);
