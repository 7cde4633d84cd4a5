/*
 * Checks the path helpers that edit a string in place, the random name generator, and the handling
 * of characters two bytes long. The single-byte cases run from a table of input and expected text.
 * The double-byte cases share a fixture that switches the code page handling on through os before
 * a test and off after it. The name test depends on the state of std::rand, so it seeds again
 * before each exact comparison.
 */
#include "paths/path_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "os/os.h"

namespace {

struct HelperCase {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* input;
    const char* expected;
};

TEST(PathTextTest, HelpersEditInPlace) {
    // Each strip helper takes away at most one character, so "\A\\" keeps one of its two trailing
    // backslashes. The backslash versions also leave a lone "\" alone, while the character
    // versions may empty the text.
    const HelperCase cases[] = {
        {"EnsureTrailingBackslash", EnsureTrailingBackslash, "", "\\"},
        {"EnsureTrailingBackslash", EnsureTrailingBackslash, "C:\\A", "C:\\A\\"},
        {"EnsureTrailingBackslash", EnsureTrailingBackslash, "C:\\A\\", "C:\\A\\"},
        {"StripTrailingBackslash", StripTrailingBackslash, "\\", "\\"},
        {"StripTrailingBackslash", StripTrailingBackslash, "\\A\\", "\\A"},
        {"StripTrailingBackslash", StripTrailingBackslash, "\\A\\\\", "\\A\\"},
        {"StripTrailingBackslash", StripTrailingBackslash, "", ""},
        {"EnsureLeadingBackslash", EnsureLeadingBackslash, "", "\\"},
        {"EnsureLeadingBackslash", EnsureLeadingBackslash, "A", "\\A"},
        {"EnsureLeadingBackslash", EnsureLeadingBackslash, "\\A", "\\A"},
        {"StripLeadingBackslash", StripLeadingBackslash, "\\", "\\"},
        {"StripLeadingBackslash", StripLeadingBackslash, "\\A", "A"},
        {"StripLeadingChar", [](std::string& t) { StripLeadingChar(t, '.'); }, ".", ""},
        {"StripLeadingChar", [](std::string& t) { StripLeadingChar(t, '.'); }, "..X", ".X"},
        {"StripLeadingChar", [](std::string& t) { StripLeadingChar(t, '.'); }, "", ""},
        {"StripTrailingChar", [](std::string& t) { StripTrailingChar(t, ':'); }, "C:", "C"},
        {"StripTrailingChar", [](std::string& t) { StripTrailingChar(t, ':'); }, ":", ""},
        {"StripTrailingChar", [](std::string& t) { StripTrailingChar(t, ':'); }, "C", "C"},
        {"TruncateText", [](std::string& t) { TruncateText(t, 3); }, "ABCDE", "ABC"},
        {"TruncateText", [](std::string& t) { TruncateText(t, 3); }, "AB", "AB"},
    };
    for (const HelperCase& c : cases) {
        std::string text = c.input;
        c.apply(text);
        EXPECT_EQ(text, c.expected) << c.name << "(\"" << c.input << "\")";
    }
}

TEST(PathTextTest, RandomHexNamePrintsTheLastDrawFirst) {
    std::srand(77);
    int draws[5];
    // The mask keeps 15 bits, so a draw always fits four hex digits even where RAND_MAX is larger.
    for (int& d : draws)
        d = std::rand() & 0x7FFF;
    char expected[21];
    // Each call writes four digits and a zero at 4 * i, and the next call overwrites that zero.
    // The last one ends at index 20, the final byte of the array.
    for (int i = 0; i < 5; ++i)
        std::snprintf(expected + 4 * i, 5, "%.4x", static_cast<unsigned>(draws[4 - i]));

    std::srand(77);
    EXPECT_EQ(RandomHexName(20), expected);
    std::srand(77);
    // A short name is the front of the long one: its eight digits come from the fifth and fourth
    // draws.
    EXPECT_EQ(RandomHexName(8), std::string(expected, 8));
    // The generator moves on: the next name differs.
    EXPECT_NE(RandomHexName(20), expected);
    for (char c : RandomHexName(20))
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

class DoubleByteTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        os::SetDoubleByteCodePage(true);
        // A skip here keeps the test body from running, but TearDown still resets the code page.
        if (!os::IsLeadByte(0x95)) GTEST_SKIP() << "no double-byte code page on this system";
    }
    void TearDown() override { os::SetDoubleByteCodePage(false); }
};

TEST_F(DoubleByteTextTest, SecondByteIsNoBackslash) {
    // 0x95 0x5C is one character whose second byte has the code of '\'.
    std::string dir = "C:\\DIR\x95\x5C";
    EXPECT_FALSE(EndsWithChar(dir, '\\'));
    std::string withSeparator = dir;
    EnsureTrailingBackslash(withSeparator);
    EXPECT_EQ(withSeparator, dir + "\\");
    std::string unchanged = dir;
    StripTrailingBackslash(unchanged);
    EXPECT_EQ(unchanged, dir);
    // Index 2 is the backslash after "C:"; the 0x5C at index 7 is only half a character.
    EXPECT_EQ(FindLastChar(dir, '\\'), 2u);
    // A stray lead byte at the end is a character of its own.
    EXPECT_FALSE(EndsWithChar(std::string("A\\\x95\\"), '\\'));
    // Here 0x95 pairs with 0x41, which leaves the final backslash as a real separator.
    EXPECT_TRUE(EndsWithChar(std::string("\x95\x41\\"), '\\'));
}

}  // namespace
