/*
 * Checks the folder and group a run is to use, completes relative paths, and stores a run's
 * choices in an answer file. The checks return the reason for a refusal as text, and an empty
 * string means accepted. ReadAnswers puts the values of a file through these same checks, so a
 * file cannot bring in a folder or group they refuse. No state is kept between calls.
 */
#include "app/deployment_options.h"

#include <cstdlib>

#include "os/os.h"
#include "paths/path_text.h"
#include "profile/ini_file.h"

const char kAnswersSection[] = "answers";

namespace {

// ReadAnswers and WriteAnswers share these key names. After a rename, answer files already written
// would read as not giving that value.
const char kFolderKey[] = "folder";
const char kGroupKey[] = "group";
const char kInstallTypeKey[] = "install type";

// Characters that no file or folder name can hold, besides the control characters.
const char kForbiddenInNames[] = "<>\"|?*";

bool HasControlCharacter(const std::string& text) {
    // The bytes are taken as unsigned because a signed char would make those from 128 up negative,
    // and they would count as control characters.
    for (unsigned char c : text)
        if (c < 32) return true;
    return false;
}

// What is wrong with one name of a path or a group, or "".
std::string NameProblem(const std::string& name) {
    if (name == "." || name == "..") return "names \"" + name + "\", not a folder";
    if (IsDeviceName(name)) return "names the device " + name;
    // back() needs a name that is not empty; both callers refuse an empty one before they call.
    const char last = name.back();
    if (last == '.' || last == ' ') return "has a name that ends in a dot or a blank: " + name;
    return std::string();
}

std::string WithSlashesAsBackslashes(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

}  // namespace

std::string InstallFolderProblem(const std::string& text) {
    const std::string path = WithSlashesAsBackslashes(text);
    if (path.empty()) return "no folder given";
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (!drive || path.size() < 3 || path[2] != '\\')
        return "not a full path with a drive letter (such as C:\\TANDRIL)";
    // The search starts at index 2, past the drive's own colon at index 1.
    if (path.find(':', 2) != std::string::npos) return "a colon past the drive";
    if (HasControlCharacter(path) || path.find_first_of(kForbiddenInNames) != std::string::npos)
        return "a character no folder name can hold";
    if (InstallFolderText(text).size() > kMaxInstallFolderLength)
        return "longer than " + std::to_string(kMaxInstallFolderLength) + " characters";
    // The names between the separators after "X:\"; a trailing '\' ends the last one.
    std::string::size_type start = 3;
    while (start < path.size()) {
        std::string::size_type end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end == start) return "an empty folder name (two separators in a row)";
        std::string problem = NameProblem(path.substr(start, end - start));
        if (!problem.empty()) return problem;
        start = end + 1;
    }
    return std::string();
}

std::string InstallFolderText(const std::string& text) {
    std::string path = WithSlashesAsBackslashes(text);
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::string GroupNameProblem(const std::string& name) {
    if (name.empty()) return "no group name given";
    if (name.size() > kMaxGroupNameLength)
        return "longer than " + std::to_string(kMaxGroupNameLength) + " characters";
    if (HasControlCharacter(name) || name.find_first_of(kForbiddenInNames) != std::string::npos ||
        name.find_first_of("\\/:") != std::string::npos)
        return "a character no group name can hold";
    // front() is defined here because an empty name was refused above. A blank at the end is left
    // to NameProblem.
    if (name.front() == ' ') return "begins with a blank";
    std::string problem = NameProblem(name);
    // Asked last, so a name with a more exact reason for refusal reports that one.
    if (problem.empty() && !IsUsableItemName(name)) problem = "a name the program items refuse";
    return problem;
}

std::string FullProgramPath(const std::string& path, const std::string& currentDirectory) {
    // A drive with or without its root ("C:NAME" is left to the system), or a network path.
    const bool drive = path.size() >= 2 && path[1] == ':';
    const bool network = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    if (drive || network || currentDirectory.empty()) return path;
    std::string directory = currentDirectory;
    if (directory.back() != '\\') directory += '\\';
    // A rooted path takes only the drive from the directory: C:\WORK and /X.INI give C:/X.INI,
    // with the slash kept as it is.
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return directory.substr(0, 2) + path;
    return directory + path;
}

std::string ReadAnswers(const IniFile& ini, const std::string& path, int installType,
                        Answers* answers, bool* missing) {
    *missing = !os::FileExists(path.c_str());
    if (*missing) return "the file is not there";
    // A key the section does not have reads as this value, which no folder, group or number is.
    const char kAbsent[] = "\x01";
    // The null key asks for the names of the section's keys, as in the platform's profile calls.
    // Only whether there are any matters here.
    std::string keys = ReadIniString(ini, path.c_str(), kAnswersSection, nullptr, "", 1024);
    if (keys.empty()) return "no [answers] section with a value";
    // Filled apart from *answers and copied at the end, so a refusal halfway leaves the caller's
    // values as they were.
    Answers read;
    std::string folder =
        ReadIniString(ini, path.c_str(), kAnswersSection, kFolderKey, kAbsent, 256);
    if (folder != kAbsent) {
        // A key that is there with an empty value differs from kAbsent, so it is refused as "no
        // folder given" and not taken as a choice left out.
        std::string problem = InstallFolderProblem(folder);
        if (!problem.empty()) return "folder " + folder + ": " + problem;
        read.folder = InstallFolderText(folder);
    }
    std::string group = ReadIniString(ini, path.c_str(), kAnswersSection, kGroupKey, kAbsent, 256);
    if (group != kAbsent) {
        std::string problem = GroupNameProblem(group);
        if (!problem.empty()) return "group " + group + ": " + problem;
        read.group = group;
    }
    std::string type =
        ReadIniString(ini, path.c_str(), kAnswersSection, kInstallTypeKey, kAbsent, 256);
    if (type != kAbsent) {
        char* end = nullptr;
        long number = std::strtol(type.c_str(), &end, 10);
        // *end shows text left after the number, so "2x" is refused even when 2 is offered. An
        // empty text leaves nothing over and converts to 0, so it has a test of its own.
        if (type.empty() || *end != '\0' || number != installType)
            return "install type " + type + ": this setup offers only install type " +
                   std::to_string(installType);
        read.installType = installType;
    }
    *answers = read;
    return std::string();
}

bool WriteAnswers(IniFile& ini, const std::string& path, const Answers& answers) {
    // A file of an earlier run may hold other lines: the answers start from an empty file.
    if (os::FileExists(path.c_str()) && !os::RemoveFile(path.c_str())) return false;
    // &= still evaluates its right side after a failure, so the remaining values are tried and one
    // failed write makes the result false.
    bool written = true;
    // A value that is not given gets no line, and ReadAnswers then leaves it at its default.
    if (!answers.folder.empty())
        written &=
            ini.WriteString(kAnswersSection, kFolderKey, answers.folder.c_str(), path.c_str());
    if (!answers.group.empty())
        written &= ini.WriteString(kAnswersSection, kGroupKey, answers.group.c_str(), path.c_str());
    if (answers.installType != 0)
        written &= ini.WriteString(kAnswersSection, kInstallTypeKey,
                                   std::to_string(answers.installType).c_str(), path.c_str());
    return written;
}
