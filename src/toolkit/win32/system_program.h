// Starting programs of the system's folders safely: a program is always named by its full path in
// the System or Windows directory (never by bare name, which would find a copy in the current
// folder first), and the path is quoted when it holds a blank.
#pragma once

#include <string>

enum class SystemFolder { System, Windows };

// The full path of `fileName` in that folder, or empty when the folder cannot be found.
std::string SystemFilePath(SystemFolder folder, const std::string& fileName);
// The path in double quotes when it holds a blank (and is not quoted already); else unchanged.
std::string QuoteProgramPath(const std::string& path);
// The command text: the quoted program path, then `arguments` as they are (they start with a
// blank when not empty).
std::string ProgramCommand(const std::string& programPath, const std::string& arguments);
// Starts `fileName` of that folder with `arguments` through WinExec, shown normally. True when
// the program was started.
bool RunSystemProgram(SystemFolder folder, const std::string& fileName,
                      const std::string& arguments);
