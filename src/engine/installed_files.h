// The "installed files" section of the uninstall log: what the install wrote, for a later verify
// or repair. One key per installed file, "<destination id>\<file name>", so that two files of one
// name in two folders keep a record each (a group's own section keys its files by name alone);
// the value "<size>|<entry CRC, eight hex digits>|<state>", with where the install read the file
// before the state: "|<diskette>|<source file>" for a plain file, "|<diskette>|<part file>|<header
// offset>" for an archive member (the part that holds its header), so that a repair reads it back
// from there alone. The state word ends every record: a line cut anywhere does not read. Readers
// that do not know the section pass over it, and a log of an older setup has none; a record
// without the place is verified all the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paths/install_path.h"

extern const char kInstalledFilesSection[];  // installed files

// What the install did with the file.
enum class InstalledState {
    installed,  // put in place (new, or over an older copy)
    kept,       // an existing copy was not older: it was kept and the new file dropped
    restart,    // the older copy was in use: the system replaces it at the next start
    notPlaced,  // expanded, but it could not be put in place
};

// Where the install read a file: a plain file on its diskette, or the member whose header lies at
// `headerOffset` in the part file `file` on diskette `diskette`.
struct FileOrigin {
    int diskette = 0;  // 0: not known
    std::string file;
    bool inArchive = false;
    std::uint32_t headerOffset = 0;
    bool Known() const { return diskette > 0 && !file.empty(); }
};

struct InstalledFile {
    std::int16_t destinationId = 0;
    std::string name;        // file name and extension, no folder
    std::uint32_t size = 0;  // bytes the install expanded
    std::uint32_t crc = 0;   // their entry CRC
    InstalledState state = InstalledState::installed;
    FileOrigin origin;
};

std::string InstalledFileKey(int destinationId, const std::string& name);
std::string InstalledFileValue(const InstalledFile& file);
// The record of one key and value; false when either is not in the writer's form (a line cut
// short by a crash, an edited log): such a file is then known by presence only.
bool ParseInstalledFile(const std::string& key, const std::string& value, InstalledFile* file);

struct InstalledFileRecords {
    std::vector<InstalledFile> files;  // in file order
    std::size_t unreadable = 0;        // keys whose record ParseInstalledFile refused
    // True when the log has the section (a key in it, readable or not).
    bool HasSection() const { return !files.empty() || unreadable != 0; }
};
InstalledFileRecords ReadInstalledFiles(const InstallPath& logPath);
