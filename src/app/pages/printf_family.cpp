// setup.exe's snprintf and vsnprintf. MinGW's headers send both to __mingw_vsnprintf, the C
// library's full formatter, which brings its floating-point conversions along (some 25 KB of the
// image); the program formats only integers, characters, text and pointers, which FormatText
// does as the C library would.
#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "toolkit/text_format.h"

extern "C" int __cdecl __mingw_vsnprintf(char* __restrict__ buffer, size_t size,
                                         const char* __restrict__ format, va_list args) {
    return FormatText(buffer, size, format, args);
}
