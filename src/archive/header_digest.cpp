/*
 * Chains header fields into one running 32-bit value, so the order of the fields and of the Add
 * calls shapes the result. Text and Parse convert between such a value and its fixed 11-character
 * form.
 */
#include "archive/header_digest.h"

#include <cstdio>
#include <cstring>

void HeaderDigest::AddBytes(const void* data, std::size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // The multiplier is odd, so a step is reversible modulo 2^32: states that differ stay
    // different while equal bytes follow.
    for (std::size_t i = 0; i < size; ++i)
        value_ = (value_ ^ bytes[i]) * 16777619u;
}

void HeaderDigest::AddNumber(std::uint32_t number) {
    // Low byte first on every processor: 0x01020304 goes in as 04 03 02 01.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
        static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
    AddBytes(bytes, sizeof bytes);
}

void HeaderDigest::Add(const EntryHeader& header) {
    // The whole name field, so that a byte changed after the terminating zero counts as well.
    AddBytes(header.name, sizeof header.name);
    AddNumber(header.expandedSize);
    AddNumber(header.storedSize);
    AddNumber(header.method);
    AddNumber(header.methodParameter);
    AddNumber(header.crc);
    // Through 16 bits, -1 counts as 0x0000FFFF.
    AddNumber(static_cast<std::uint16_t>(header.destinationId));
}

std::string HeaderDigest::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "h1:%08x", static_cast<unsigned>(value_));
    return text;
}

bool HeaderDigest::Parse(const std::string& text, std::uint32_t* value) {
    if (text.size() != 11 || text.compare(0, 3, "h1:") != 0) return false;
    std::uint32_t parsed = 0;
    for (std::size_t i = 3; i < text.size(); ++i) {
        char c = text[i];
        // Uppercase digits are refused; Text writes lowercase.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        parsed = parsed << 4 | static_cast<std::uint32_t>(digit);
    }
    *value = parsed;
    return true;
}
