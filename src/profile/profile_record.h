// The record-field helpers. A profile value is a record of fields separated by a character ('|'
// in every section); fields are numbered from 0 and the last runs to the end of the value. Text
// fields are taken exactly as they stand. Number fields convert as the C library's decimal
// conversion does: leading white space, an optional sign, then decimal digits up to the first
// other character; no digits give 0. A number outside its field's range is never wrapped into it:
// the tables' readers refuse the record as damaged.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Field `index` of `record` into *out; false and an empty *out when the record has fewer fields.
bool GetRecordField(const std::string& record, int index, std::string* out, char separator = '|');

// The C library's decimal conversion of `text` (see above), wrapped to 32 bits.
std::int32_t ParseDecimal(const std::string& text);
// The same conversion, true and the number in *out only when it lies in [low, high]; *out is left
// unchanged otherwise.
bool ParseDecimalInRange(const std::string& text, std::int32_t low, std::int32_t high,
                         std::int32_t* out);

// The fields of one record of a table, for the table's loader. A number field whose number lies
// outside the field's range throws CInstallProfileException cause badNumber naming `subject`.
class RecordReader {
  public:
    RecordReader(std::string record, std::string subject)
        : record_(std::move(record)), subject_(std::move(subject)) {}

    // The text field; empty when missing.
    std::string Text(int index) const;
    // A number in [low, high]; `missing` when the record has no such field.
    std::int32_t Number(int index, std::int32_t low, std::int32_t high, std::int32_t missing) const;
    // A signed 16-bit field.
    std::int16_t Short(int index, std::int16_t missing) const;
    // A 32-bit flag: 1 when the number is not 0, else 0 (also when missing).
    std::int32_t Flag(int index) const;

  private:
    std::string record_;
    std::string subject_;
};

// printf-style formatting into a string of any length (the record writers use it).
std::string FormatRecord(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
