#include "paths/path_text.h"

#include <cstdio>
#include <cstdlib>

#include "os/os.h"

namespace {

// Start of the last character of a non-empty text: a byte that follows a lead byte is its second
// half, so the scan runs from the front.
std::size_t LastCharStart(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        start = i;
        bool pair = os::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        i += pair ? 2 : 1;
    }
    return start;
}

}  // namespace

std::string WithBackslashes(std::string text) {
    for (std::size_t i = 0; i < text.size();) {
        // A '/' is never the second byte of a double-byte character, but the scan steps over
        // those anyway so that the rule reads as it does everywhere else.
        if (os::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (text[i] == '/') text[i] = '\\';
        ++i;
    }
    return text;
}

bool HasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

void TruncateText(std::string& text, std::size_t length) {
    if (text.size() > length) text.resize(length);
}

void StripLeadingChar(std::string& text, char c) {
    if (!text.empty() && text[0] == c) text.erase(0, 1);
}

void StripLeadingBackslash(std::string& text) {
    if (text.size() > 1 && text[0] == '\\') text.erase(0, 1);
}

void StripTrailingChar(std::string& text, char c) {
    if (EndsWithChar(text, c)) text.pop_back();
}

void StripTrailingBackslash(std::string& text) {
    if (text.size() > 1 && EndsWithChar(text, '\\')) text.pop_back();
}

void EnsureTrailingBackslash(std::string& text) {
    if (!EndsWithChar(text, '\\')) text += '\\';
}

void EnsureLeadingBackslash(std::string& text) {
    if (text.empty() || text[0] != '\\') text.insert(0, 1, '\\');
}

bool EndsWithChar(const std::string& text, char c) {
    if (text.empty()) return false;
    std::size_t start = LastCharStart(text);
    return start == text.size() - 1 && text[start] == c;
}

std::size_t FindLastChar(const std::string& text, char c) {
    std::size_t found = std::string::npos;
    for (std::size_t i = 0; i < text.size();) {
        if (os::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        if (text[i] == c) found = i;
        ++i;
    }
    return found;
}

std::string RandomHexName(std::size_t length) {
    constexpr int kDraws = 5;
    int values[kDraws];
    // The platform's generator gives 15-bit values; other C libraries give more bits, which are
    // cut so that each value prints as four digits everywhere.
    for (int& value : values)
        value = std::rand() & 0x7FFF;
    char digits[kDraws * 4 + 1];
    for (int i = 0; i < kDraws; ++i)
        std::snprintf(digits + 4 * i, 5, "%.4x", static_cast<unsigned>(values[kDraws - 1 - i]));
    std::string name(digits);
    TruncateText(name, length);
    return name;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (os::IsLeadByte(static_cast<unsigned char>(name[i])))
            ++i;
        else if (name[i] == '\\' || name[i] == '/' || name[i] == ':')
            return false;
    }
    return true;
}

bool IsDeviceName(const std::string& fileName) {
    // The device is named by the text before the first dot, blanks after it ignored.
    std::string base = fileName.substr(0, fileName.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}
