// Error reports of disktool: the system's own short text for an exception.
#pragma once

#include <string>

#include "toolkit/exceptions.h"

// The short text of the setup's error tables for `e` (converted like the setup converts toolkit
// exceptions), with the file name of a file exception appended. Deletes `e`.
std::string DescribeAndDelete(CException* e);
