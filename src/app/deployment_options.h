// The values of the deployment options, checked before a run writes anything: the install folder
// (option DIR), the Program Manager group (option GROUP), and the answer file that records the
// choices of one run (SAVEINF) for later runs to take (LOADINF). Portable: no window, no registry.
#pragma once

#include <cstddef>
#include <string>

#include "profile/target_map.h"
#include "resources/string_ids.h"

class IniFile;

// The longest install folder option DIR takes, in directory form (with its trailing '\'): the
// profile's subfolders and file names below it must still fit the platform's 259 characters, and
// the uninstall log must record it in a value its reader takes whole (255 characters).
constexpr std::size_t kMaxInstallFolderLength = 200;
// The longest group name option GROUP takes: the longest the program items take.
constexpr std::size_t kMaxGroupNameLength = kMaxItemNameLength;

// Why `text` cannot be the install folder, or "" when it can. A folder is a drive letter, ":\" and
// folder names separated by '\' ('/' counts as '\'), with or without a trailing '\'. Refused: a
// relative path or one without a drive, an empty folder name (two '\' in a row), "." and "..", a
// device name (CON, LPT1, ...), a name ending in a dot or a blank (the system would drop them), a
// colon past the drive, a character no file name can hold, and a folder longer than
// kMaxInstallFolderLength.
std::string InstallFolderProblem(const std::string& text);
// The folder of a text InstallFolderProblem accepts, in directory form: '/' made '\', ending with
// '\' (C:/APPS/TANDRIL gives C:\APPS\TANDRIL\).
std::string InstallFolderText(const std::string& text);

// Why `name` cannot be a Program Manager group, or "" when it can: the group is named in a quoted
// command to the Program Manager and becomes a folder of the start menu, so it may hold neither a
// double quote nor a character a folder name cannot hold, may not be empty, a device name, "." or
// "..", nor begin or end with a blank, nor end with a dot, and has at most kMaxGroupNameLength
// characters; and it must be a name the program items take (IsUsableItemName).
std::string GroupNameProblem(const std::string& name);

// `path` as a full program path: a path with a drive or a network path as it is; any other is
// taken from `currentDirectory` (C:\WORK\ and ANSWERS.INI give C:\WORK\ANSWERS.INI;
// \ANSWERS.INI gives C:\ANSWERS.INI). The platform's profile calls would look for a relative
// name in the Windows directory instead.
std::string FullProgramPath(const std::string& path, const std::string& currentDirectory);

// Why the deployment options refuse a run, before it writes anything.
struct OptionRefusal {
    int messageId = 0;     // the message shown for it; 0 when nothing is refused
    std::string subject;   // what the message names: the folder, the group or the answer file
    std::string reason;    // what is wrong with it, for the run log
    bool missing = false;  // an answer file that is not there (otherwise invalid or damaged)
    explicit operator bool() const { return messageId != 0; }
};

// The messages of a refusal, and of an answer file that cannot be written, are the string ids
// IDS_CANNOT_INSTALL_INTO_FOLDER, IDS_CANNOT_USE_GROUP, IDS_CANNOT_READ_ANSWER_FILE and
// IDS_CANNOT_WRITE_ANSWER_FILE (strings.inc).

// The choices an answer file holds. A value that is not given is empty (install type 0).
struct Answers {
    std::string folder;  // the install folder, destination 0
    std::string group;   // the Program Manager group
    int installType = 0;
};

// The section and keys of an answer file:
//   [answers]
//   folder=C:\APPS\TANDRIL
//   group=Tools
//   install type=2
extern const char kAnswersSection[];

// Reads the answer file at `path` (a program path). Returns "" and fills *answers, or tells what is
// wrong: the file is missing (*missing set), has no [answers] section, or holds a folder, group or
// install type that the options would refuse (`installType` is the only type the setup offers).
std::string ReadAnswers(const IniFile& ini, const std::string& path, int installType,
                        Answers* answers, bool* missing);
// Writes the answers into a new file at `path`, replacing what was there. False when a value could
// not be written.
bool WriteAnswers(IniFile& ini, const std::string& path, const Answers& answers);
