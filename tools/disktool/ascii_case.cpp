/*
 * Converts a by-value copy byte by byte; the unsigned char cast keeps bytes above 127 valid
 * arguments for toupper and tolower.
 */
#include "disktool/ascii_case.h"

#include <cctype>

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
