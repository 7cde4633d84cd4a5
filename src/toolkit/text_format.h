// FormatText: the printf conversions the program uses, formatted as C99's vsnprintf does (the
// result's length is returned whatever fits; the text is cut to `size` - 1 characters and always
// ended when `size` is not 0). Conversions d i u o x X c s p and %%, with the flags - + space # 0,
// a width and a precision (numbers or *), and the length modifiers hh h l ll j z t; any other
// conversion is copied as it stands. setup.exe formats all its text with it (in place of the C
// library's whole printf family, which carries floating point it never prints).
#pragma once

#include <cstdarg>
#include <cstddef>

int FormatText(char* buffer, std::size_t size, const char* format, std::va_list args);
