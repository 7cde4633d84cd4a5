/*
 * Lower-cases in place with CharLowerBuffA, which also converts letters beyond ASCII.
 */
#include <windows.h>

#include "profile/name_case.h"

std::string LowerCaseName(const std::string& name) {
    std::string lower = name;
    if (!lower.empty()) CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
    return lower;
}
