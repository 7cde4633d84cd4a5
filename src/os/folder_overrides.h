// The folder overrides that SetFolder records: 'W' Windows, 'S' System, 'T' Temp, 'M' module file.
#pragma once

#include <string>

namespace os {

// True, with the folder, when a test has put one in place of the system's for `which`.
bool FolderOverride(char which, std::string* folder);

}  // namespace os
