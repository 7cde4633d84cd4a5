// Letter case of the names disktool compares (diskette files, folders, archive names): ASCII
// letters only, independent of the locale, as the names of a diskette set are.
#pragma once

#include <string>

std::string AsciiUpper(std::string text);
std::string AsciiLower(std::string text);
