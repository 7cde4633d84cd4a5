// The verify of an installed product: every file the uninstall log lists is looked at and judged
// against what the install recorded for it (installed_files.h). The judgement of one file is a
// decision table of its own (JudgeFile), so that every case can be tested without a disk.
//
// - A file whose record has size and CRC is intact only when both still match; a file of a log
//   without the "installed files" section (an older setup's) is judged by presence only.
// - A file the install kept because the copy already there was newer, and a System-directory file
//   shared with other programs, are reported as such and never as damage: another program may
//   rightly have changed them.
// - A file that waits for the restart to be replaced is not damaged while the older copy holds
//   its name; a file the install could not put in place has nothing to compare.
// - The read-only bit and the time of a file are not looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/installed_files.h"
#include "paths/install_path.h"

class DestinationMap;
class FileGroupMap;
class RunLog;

enum class FileVerdict {
    intact,
    missing,
    sizeChanged,     // present with another size
    contentChanged,  // the size is right, the CRC is not
    keptNewer,       // the install kept a newer copy that was there: not compared
    shared,          // a System-directory file shared with other programs: not compared
    awaitsRestart,   // replaced at the next start; until then the older copy is there
    notInstalled,    // the install could not put it in place
    present,         // an older log's file: there, not compared
};

// True for the verdicts that are damage: missing, sizeChanged, contentChanged.
bool IsDifference(FileVerdict verdict);
// The run log's and the page's word for a verdict: "intact", "missing", ...
const char* VerdictText(FileVerdict verdict);

// What is known about one logged file when it is judged.
struct FileFacts {
    bool hasChecks = false;  // the record gives size and CRC (else presence only)
    InstalledState state = InstalledState::installed;
    bool shared = false;  // System directory
    bool present = false;
    std::uint32_t recordedSize = 0, actualSize = 0;
    // Only asked for (and only computed) when the verdict depends on it.
    bool crcMatches = false;
};
// True when the verdict for these facts depends on the file's CRC.
bool NeedsCrc(const FileFacts& facts);
FileVerdict JudgeFile(const FileFacts& facts);

struct VerifiedFile {
    InstallPath path;
    FileVerdict verdict = FileVerdict::intact;
    InstalledFile record;  // the log's record (name, destination and state alone in an older log)
};

struct VerifyReport {
    bool presenceOnly = false;  // the log has no "installed files" section
    std::vector<VerifiedFile> files;
    int differences = 0;
    // Records of the log that name no file this run can look at (an unknown destination, a name
    // that is not a plain file name, a torn record).
    int unreadable = 0;
};

// Verifies every file of the log at `logPath` whose folder `destinations` (the log's own table)
// gives; with the "installed files" section those records, otherwise the records of every group's
// section. Each file's verdict goes to `log`.
VerifyReport VerifyInstalledFiles(const DestinationMap& destinations, const FileGroupMap& groups,
                                  const InstallPath& logPath, RunLog& log);

// The entry CRC and size of a file's bytes; false when it cannot be read.
bool FileEntryCrc(const InstallPath& path, std::uint32_t* size, std::uint32_t* crc);
