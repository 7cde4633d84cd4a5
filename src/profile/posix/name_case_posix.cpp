/*
 * Lower-cases the ASCII letters A to Z; other bytes stay unchanged.
 */
#include "profile/name_case.h"

std::string LowerCaseName(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
