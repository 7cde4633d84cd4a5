#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/text_format.h"

namespace {

// The text and length of both formatters into a buffer of `size` bytes, as "length:text".
std::string Ours(std::size_t size, const char* format, ...) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    std::va_list args;
    va_start(args, format);
    int length = FormatText(size == 0 ? nullptr : buffer, size, format, args);
    va_end(args);
    return std::to_string(length) + ":" + (size == 0 ? "" : buffer);
}
std::string Library(std::size_t size, const char* format, ...) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    std::va_list args;
    va_start(args, format);
    int length = std::vsnprintf(size == 0 ? nullptr : buffer, size, format, args);
    va_end(args);
    return std::to_string(length) + ":" + (size == 0 ? "" : buffer);
}

}  // namespace

// Every case is formatted by both and must come out alike, in full and cut short.
#define BOTH(...)                                                                              \
    for (std::size_t size : {std::size_t{64}, std::size_t{5}, std::size_t{1}, std::size_t{0}}) \
    EXPECT_EQ(Ours(size, __VA_ARGS__), Library(size, __VA_ARGS__)) << #__VA_ARGS__ << " in " << size

TEST(FormatText, FormatsAsTheCLibraryDoes) {
    BOTH("plain text, no conversion");
    BOTH("%d|%d|%d", 0, -1, 2147483647);
    BOTH("%d %i", -2147483647 - 1, 42);
    BOTH("%u %u", 0u, 4294967295u);
    BOTH("%02d:%02d:%04d", 5, 123, 7);
    BOTH("%.4x%.4x", 0xbeefu, 0x1u);
    BOTH("%x %X %#x %#X %#o %o", 255u, 255u, 255u, 0u, 8u, 0u);
    BOTH("[%5d] [%-5d] [%05d] [%+d] [% d] [%.3d] [%8.3d] [%-+6d]", 42, 42, -42, 42, 42, 7, -7, 3);
    BOTH("[%*d] [%-*d] [%.*d] [%*d]", 6, 1, 6, 2, 4, 3, -4, 5);
    BOTH("[%.0d] [%.0x] [%5.0d]", 0, 0u, 0);
    BOTH("%ld %lu %lld %llu %lx", -5L, 5UL, -9000000000LL, 18446744073709551615ULL, 0xabcUL);
    BOTH("%hd %hhu %zu %td %jd", 70000, 300, std::size_t{12}, std::ptrdiff_t{-3},
         static_cast<intmax_t>(-8));
    BOTH("%s|%.3s|%8s|%-8s|%.0s|", "text", "abcdef", "right", "left", "gone");
    BOTH("%c%c%3c%-3c|", 'a', 'b', 'c', 'd');
    BOTH("100%% and %s", "more");
    BOTH("%d%%", 57);
}

TEST(FormatText, PointersAndOddEndings) {
    int x = 0;
    // A pointer in hexadecimal with 0x (its digits as the C library's).
    char expected[32];
    std::snprintf(expected, sizeof expected, "%#lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&x)));
    EXPECT_EQ(Ours(64, "%p", static_cast<void*>(&x)),
              std::to_string(std::strlen(expected)) + ":" + expected);
    EXPECT_EQ(Ours(64, "%s", static_cast<const char*>(nullptr)), "6:(null)");
    // A conversion we do not make is copied; a lone % at the end stays.
    EXPECT_EQ(Ours(64, "a %q b"), "6:a %q b");
    EXPECT_EQ(Ours(64, "end %"), "5:end %");
}
