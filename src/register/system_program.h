// Starting a program of the system by its full path: the Windows directory is looked at first, then
// the System directory. A program is never started by its bare name, which the system would also
// look for in the current folder (a diskette or a download folder).
#pragma once

#include <string>

// The full path of `fileName` in the Windows or the System directory, whichever holds it first;
// empty when neither does.
std::string FindSystemProgram(const char* fileName);
// Runs the program found by FindSystemProgram with WinExec (the path quoted when it holds a blank)
// and the show state; true when the system started it.
bool StartSystemProgram(const char* fileName, unsigned show);
