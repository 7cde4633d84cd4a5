/*
 * Tries the source directory first, then its numbered sibling, then the user, and ends at the
 * first that has the file. A find in the sibling moves the source directory there, so later
 * searches start from that folder.
 */
#include "engine/find_source_file.h"

#include "paths/disk_actions.h"

#include <cstdio>
#include <cstdlib>

bool NumberedSiblingPath(const InstallPath& wanted, int disketteNumber, InstallPath* sibling) {
    std::string directory = wanted.GetDirectoryWithoutDrive();
    if (directory.size() <= 2) return false;
    // atoi gives 0 for letters as well as for "00", so both mean no sibling. With diskette 3, a
    // directory ending in DISK01 gives DISK03, while one ending in DISK1 is refused because "K1"
    // reads as 0.
    if (std::atoi(directory.c_str() + directory.size() - 2) == 0) return false;
    char number[16];
    std::snprintf(number, sizeof number, "%02d", disketteNumber);
    *sibling = wanted;
    return sibling->SetDirectoryWithoutDrive(directory.substr(0, directory.size() - 2) + number);
}

bool FindSourceFile(DisketteSource& source, const std::string& name, int disketteNumber) {
    InstallPath wanted = source.GetSourcePath();
    if (!wanted.SetFileName(name)) return false;
    if (disk::Exists(wanted)) return true;
    InstallPath sibling;
    if (NumberedSiblingPath(wanted, disketteNumber, &sibling) && disk::Exists(sibling)) {
        source.SetSourceDirectory(sibling.GetDirectory());
        return true;
    }
    return source.PromptForDiskette(wanted, disketteNumber);
}

std::string DiskettePromptText(const std::string* label, int disketteNumber,
                               const std::string& drive) {
    char text[512];
    if (label != nullptr && !label->empty())
        std::snprintf(text, sizeof text,
                      "Please insert the diskette labelled '%s' in drive %s:", label->c_str(),
                      drive.c_str());
    else
        std::snprintf(text, sizeof text, "Please insert diskette %d in drive %s:", disketteNumber,
                      drive.c_str());
    return text;
}
