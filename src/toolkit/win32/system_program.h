// Starting programs and loading libraries of the system's folders safely: a program or library is
// always named by its full path in the System or Windows directory (never by bare name, which
// would find a copy in the current folder or beside the program first), and a program's path is
// quoted when it holds a blank.
#pragma once

#include <windows.h>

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

// Keeps every later library load of the process out of the program's folder (the media, or the
// product's folder for a removal) and out of the current folder: where the system offers it
// (SetDefaultDllDirectories) the search is the System directory alone, and the current folder is
// dropped from it (SetDllDirectoryA with an empty text). Called first thing at start-up.
void RestrictLibrarySearch();
// Loads the library `fileName` of the System directory by its full path, its own imports from the
// System directory too, without the system's "cannot find" box. Null when it cannot be loaded.
HMODULE LoadSystemLibrary(const std::string& fileName);
// Turns the input methods off for every thread of the process, for a run that never reads typed
// text: the system then makes no input-method window for the first window that gets the focus,
// nor loads what such a window needs (under Wine, the COM libraries: some 15 ms). Nothing is
// loaded for it: where the input-method library is not in the process already, there is none to
// turn off.
void DisableInputMethods();
