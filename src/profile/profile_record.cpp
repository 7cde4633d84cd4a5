/*
 * Cuts records into fields, converts the number fields and formats new records. The typed getters
 * build on one another: the short and bool forms call GetRecordInt, which joins GetRecordField and
 * ParseDecimal. A missing field returns before the number is stored, so callers can preset their
 * defaults.
 */
#include "profile/profile_record.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

bool GetRecordField(const std::string& record, int index, std::string* out, char separator) {
    out->clear();
    if (index < 0) return false;
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        // Steps over one separator per pass: for "a|b|c" and index 2, start goes 0, 2, 4; index 3
        // finds no further separator and fails.
        std::size_t next = record.find(separator, start);
        if (next == std::string::npos) return false;
        start = next + 1;
    }
    std::size_t end = record.find(separator, start);
    *out = record.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

std::int32_t ParseDecimal(const std::string& text) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Unsigned arithmetic wraps modulo 2^32 where signed overflow would be undefined, so
    // "4294967297" gives 1.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

bool GetRecordInt(const std::string& record, int index, std::int32_t* out, char separator) {
    std::string field;
    if (!GetRecordField(record, index, &field, separator)) return false;
    *out = ParseDecimal(field);
    return true;
}

// Keeps the low 16 bits, so 65535 is stored as -1.
bool GetRecordShort(const std::string& record, int index, std::int16_t* out, char separator) {
    std::int32_t value = 0;
    if (!GetRecordInt(record, index, &value, separator)) return false;
    *out = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
    return true;
}

bool GetRecordBool(const std::string& record, int index, std::int32_t* out, char separator) {
    std::int32_t value = 0;
    if (!GetRecordInt(record, index, &value, separator)) return false;
    *out = value != 0 ? 1 : 0;
    return true;
}

std::string FormatRecord(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy, taken beforehand.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        // One byte more for the terminating zero, which the assign below leaves out.
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}
