// Small text helpers of the path type. Each edits a string in place. Checks for a last character
// respect double-byte characters: the second byte of one never counts as a '\' or any other
// single-byte character.
#pragma once

#include <cstddef>
#include <string>

// Cuts the text to at most `length` characters (bytes).
void TruncateText(std::string& text, std::size_t length);
// Removes the first character when the text begins with `c`.
void StripLeadingChar(std::string& text, char c);
// Removes the first character when the text is longer than one character and begins with '\'.
void StripLeadingBackslash(std::string& text);
// Removes the last character when the text ends with `c`.
void StripTrailingChar(std::string& text, char c);
// Removes the last character when the text is longer than one character and ends with '\'.
void StripTrailingBackslash(std::string& text);
// Appends '\' unless the text ends with one (an empty text becomes "\").
void EnsureTrailingBackslash(std::string& text);
// Puts '\' in front unless the text begins with one (an empty text becomes "\").
void EnsureLeadingBackslash(std::string& text);

// True when the last character of the text is the single-byte character `c`.
bool EndsWithChar(const std::string& text, char c);
// Position of the last single-byte character `c` (never a second byte of a double-byte
// character), or std::string::npos.
std::size_t FindLastChar(const std::string& text, char c);

// The text with every '/' turned into '\' (never a second byte of a double-byte character).
std::string WithBackslashes(std::string text);
// True when the text holds a wildcard character, '*' or '?'.
bool HasWildcards(const std::string& text);

// True when `name` is a bare file name: not empty, not "." or "..", no '\', '/' or ':' (never the
// second byte of a double-byte character).
bool IsPlainFileName(const std::string& name);

// True when the file name (without directory) names a device rather than a file: CON, PRN, AUX,
// NUL, COM1 to COM9 or LPT1 to LPT9, in any case, with or without an extension (the system takes
// "NUL.TXT" and "con .log" for the device too).
bool IsDeviceName(const std::string& fileName);

// `length` (at most 20) lowercase hexadecimal digits from the C library's generator: five values of
// rand() printed as four digits each, the last value drawn first. The program never seeds it.
std::string RandomHexName(std::size_t length);
