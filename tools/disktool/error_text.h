// Error reports of disktool: the system's own short text for an exception; names and paths made
// fit to print.
#pragma once

#include <string>

#include "toolkit/exceptions.h"

// The short text of the setup's error tables for `e` (converted like the setup converts toolkit
// exceptions), with the file name of a file exception appended in the host's separators, or the
// subject of a setup exception. Deletes `e`.
std::string DescribeAndDelete(CException* e);

// A name read from an archive or a profile, which may be damaged: every byte outside printable
// ASCII (0x20-0x7E) is written as \xNN.
std::string PrintableName(const std::string& name);

// A path with the host's separators (InstallPath composes with backslashes on every host).
std::string HostSeparators(std::string path);
