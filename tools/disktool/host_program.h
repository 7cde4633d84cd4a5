// Running the host programs disktool builds on (mtools, osslsigncode): found on PATH, started
// without a shell, so no argument is ever read as shell syntax.
#pragma once

#include <string>
#include <vector>

// Runs arguments[0] with the arguments; its standard input is empty. Returns its exit code, or
// -1 when it could not be started or did not exit normally; `output` gets what it wrote to
// standard output and standard error.
int RunHostProgram(const std::vector<std::string>& arguments, std::string* output);
