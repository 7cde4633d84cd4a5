/*
 * Splits separated records into fields, turns fields into 32-bit numbers and formats new records.
 * The numeric reads of RecordReader go through Number(), which gets the field from
 * GetRecordField() and checks it with ParseDecimalInRange(). Both number parsers share one scan
 * that keeps a wrapped and a capped magnitude, so that one can wrap around and the other refuse.
 */
#include "profile/profile_record.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "errors/setup_exceptions.h"

// Fields count from 0, and an empty field is still found: "a,,b" split at ',' has an empty field 1
// and no field 3. out is cleared first, so it must not be the record itself.
bool GetRecordField(const std::string& record, int index, std::string* out, char separator) {
    out->clear();
    if (index < 0) return false;
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        std::size_t next = record.find(separator, start);
        if (next == std::string::npos) return false;
        start = next + 1;
    }
    std::size_t end = record.find(separator, start);
    *out = record.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

namespace {

// Leading white space, a sign and the decimal digits after it, as the C library's atol reads
// them: the magnitude both wrapped to 32 bits and held back once it passes 2^32, beyond which no
// more digits can bring it into a 32-bit range.
struct DecimalText {
    bool negative = false;
    std::uint32_t wrapped = 0;
    std::int64_t capped = 0;
};

DecimalText ScanDecimal(const std::string& text) {
    const std::int64_t kBeyond = std::int64_t{1} << 32;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    DecimalText scan;
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) scan.negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        scan.wrapped = scan.wrapped * 10u + static_cast<std::uint32_t>(text[i] - '0');
        // Stops growing once it reaches 2^32, so it cannot overflow 64 bits and stays outside the
        // 32-bit range. wrapped meanwhile takes 4294967297 to 1.
        if (scan.capped < kBeyond) scan.capped = scan.capped * 10 + (text[i] - '0');
    }
    return scan;
}

}  // namespace

std::int32_t ParseDecimal(const std::string& text) {
    DecimalText scan = ScanDecimal(text);
    std::uint32_t value = scan.negative ? 0u - scan.wrapped : scan.wrapped;
    return static_cast<std::int32_t>(value);
}

// Text without digits counts as 0 and whatever follows the digits is ignored; out is left alone on
// failure.
bool ParseDecimalInRange(const std::string& text, std::int32_t low, std::int32_t high,
                         std::int32_t* out) {
    DecimalText scan = ScanDecimal(text);
    std::int64_t value = scan.negative ? -scan.capped : scan.capped;
    if (value < low || value > high) return false;
    *out = static_cast<std::int32_t>(value);
    return true;
}

std::string RecordReader::Text(int index) const {
    std::string field;
    GetRecordField(record_, index, &field);
    return field;
}

std::int32_t RecordReader::Number(int index, std::int32_t low, std::int32_t high,
                                  std::int32_t missing) const {
    std::string field;
    // Only an absent field gives missing, which is not range checked; an empty one reads as 0.
    if (!GetRecordField(record_, index, &field)) return missing;
    std::int32_t value = 0;
    if (!ParseDecimalInRange(field, low, high, &value))
        throw new CInstallProfileException(
            CInstallProfileException::badNumber,
            subject_ + ": field " + std::to_string(index) + " " + field);
    return value;
}

std::int16_t RecordReader::Short(int index, std::int16_t missing) const {
    return static_cast<std::int16_t>(Number(index, INT16_MIN, INT16_MAX, missing));
}

std::int32_t RecordReader::Flag(int index) const {
    return Number(index, INT32_MIN, INT32_MAX, 0) != 0 ? 1 : 0;
}

std::string FormatRecord(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf only measures and uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}
