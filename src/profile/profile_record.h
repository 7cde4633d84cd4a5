// The record-field helpers. A profile value is a record of fields separated by a character ('|'
// in every section); fields are numbered from 0 and the last runs to the end of the value. Text
// fields are taken exactly as they stand. Number fields convert as the C library's decimal
// conversion does: leading white space, an optional sign, then decimal digits up to the first
// other character; no digits give 0. The conversion wraps around instead of overflowing.
#pragma once

#include <cstdint>
#include <string>

// Field `index` of `record` into *out; false and an empty *out when the record has fewer fields.
bool GetRecordField(const std::string& record, int index, std::string* out, char separator = '|');
// The field as a number, low 16 bits; *out is left unchanged when the field is missing.
bool GetRecordShort(const std::string& record, int index, std::int16_t* out, char separator = '|');
// The field as a 32-bit number; *out is left unchanged when the field is missing.
bool GetRecordInt(const std::string& record, int index, std::int32_t* out, char separator = '|');
// 1 when the field's number is not 0, else 0; *out is left unchanged when the field is missing.
bool GetRecordBool(const std::string& record, int index, std::int32_t* out, char separator = '|');

// The C library's decimal conversion of `text` (see above), 32 bits.
std::int32_t ParseDecimal(const std::string& text);

// printf-style formatting into a string of any length (the record writers use it).
std::string FormatRecord(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
