// Lower-casing of the names that key the targets table: the platform's CharLowerA on Windows
// (the system's ANSI code page), ASCII letters only elsewhere (independent of the locale).
#pragma once

#include <string>

std::string LowerCaseName(const std::string& name);
