// The record-field helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "errors/setup_exceptions.h"

#include "profile/profile_record.h"

// The tests fix how a record such as "a||c" is cut into fields counted from 0, how numeric fields
// are converted and checked against their range, and how records are put together from a format.
// GetRecordField is tried directly, while RecordReader adds the conversions and a label for its
// error text. ReadOrRefused turns a refused number into a marker value, so results and refusals
// can share one table.
TEST(RecordFields, SplitsAtTheSeparator) {
    // Starts with old text to show that the call replaces it. A field past the end also clears the
    // string, besides returning false.
    std::string field = "stale";
    EXPECT_TRUE(GetRecordField("a||c", 0, &field));
    EXPECT_EQ(field, "a");
    EXPECT_TRUE(GetRecordField("a||c", 1, &field));
    EXPECT_EQ(field, "");
    EXPECT_TRUE(GetRecordField("a||c", 2, &field));
    EXPECT_EQ(field, "c");
    EXPECT_FALSE(GetRecordField("a||c", 3, &field));
    EXPECT_EQ(field, "");

    EXPECT_TRUE(GetRecordField("only", 0, &field));
    EXPECT_EQ(field, "only");
    EXPECT_FALSE(GetRecordField("only", 1, &field));
    // An empty record still has one field, number 0, which is empty; it is not a record without
    // fields.
    EXPECT_TRUE(GetRecordField("", 0, &field));
    EXPECT_EQ(field, "");
    EXPECT_FALSE(GetRecordField("a|b", -1, &field));
    // Text fields are taken as they stand; another separator can be chosen.
    EXPECT_TRUE(GetRecordField(" x |y", 0, &field));
    EXPECT_EQ(field, " x ");
    EXPECT_TRUE(GetRecordField("a,b|c", 1, &field, ','));
    EXPECT_EQ(field, "b|c");
}

// kRefused: the record is damaged (the number does not fit the field).
constexpr std::int64_t kRefused = INT64_MIN;

// The result is widened to 64 bits so that kRefused lies outside the range of a real 32-bit
// answer.
std::int64_t ReadOrRefused(const std::function<std::int32_t()>& read) {
    try {
        return read();
    } catch (CInstallProfileException* e) {
        EXPECT_EQ(e->m_cause, CInstallProfileException::badNumber);
        // The subject must carry the label given to the reader and the number of the damaged
        // field, so that the line can be found in the profile.
        EXPECT_NE(e->m_subject.find("[s] K: field 1 "), std::string::npos) << e->m_subject;
        e->Delete();
        return kRefused;
    }
}

TEST(RecordFields, ConvertNumbersAsTheCLibraryDoesAndNeverWrap) {
    struct Case {
        const char* text;
        std::int64_t asInt;    // Number(INT32_MIN, INT32_MAX)
        std::int64_t asShort;  // Short
        std::int64_t asSize;   // Number(0, INT32_MAX)
        std::int64_t asFlag;   // Flag
    };
    // Leading blanks are skipped and reading stops at the first character that does not fit: "
    // -12x" gives -12, "0x10" gives 0. A number is refused when it leaves the range asked for, so
    // 32768 passes Number but not Short.
    const Case cases[] = {
        {" -12x", -12, -12, kRefused, 1},
        {"letters", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"+7", 7, 7, 7, 1},
        {"\t\n 42", 42, 42, 42, 1},
        {"- 5", 0, 0, 0, 0},
        {"0x10", 0, 0, 0, 0},
        {"-32768", -32768, -32768, kRefused, 1},
        {"32767", 32767, 32767, 32767, 1},
        {"32768", 32768, kRefused, 32768, 1},
        {"65535", 65535, kRefused, 65535, 1},
        {"65536", 65536, kRefused, 65536, 1},
        {"-1", -1, -1, kRefused, 1},
        {"2147483647", 2147483647, kRefused, 2147483647, 1},
        {"2147483648", kRefused, kRefused, kRefused, kRefused},
        {"-2147483648", INT32_MIN, kRefused, kRefused, 1},
        {"-2147483649", kRefused, kRefused, kRefused, kRefused},
        {"4294967295", kRefused, kRefused, kRefused, kRefused},
        {"4294967296", kRefused, kRefused, kRefused, kRefused},
        {"99999999999999999999999", kRefused, kRefused, kRefused, kRefused},
    };
    for (const Case& c : cases) {
        // The text under test is field 1, behind a filler. The default 99 is not expected in the
        // table: a field that is present but empty reads as 0.
        std::string value = std::string("first|") + c.text;
        RecordReader record(value, "[s] K");
        EXPECT_EQ(ReadOrRefused([&] { return record.Number(1, INT32_MIN, INT32_MAX, 99); }),
                  c.asInt)
            << c.text;
        EXPECT_EQ(ReadOrRefused([&] { return record.Short(1, 99); }), c.asShort) << c.text;
        EXPECT_EQ(ReadOrRefused([&] { return record.Number(1, 0, INT32_MAX, 99); }), c.asSize)
            << c.text;
        EXPECT_EQ(ReadOrRefused([&] { return record.Flag(1); }), c.asFlag) << c.text;
    }
    // The key conversion keeps its wrap for the tables that take any number.
    EXPECT_EQ(ParseDecimal("4294967297"), 1);
}

TEST(RecordFields, MissingNumberFieldsGiveTheDefault) {
    // Two fields, numbered 0 and 1, so field 2 is the first missing one.
    RecordReader record("1|2", "[s] K");
    EXPECT_EQ(record.Number(2, 0, 10, 5), 5);
    EXPECT_EQ(record.Short(2, -1), -1);
    EXPECT_EQ(record.Flag(2), 0);
    EXPECT_EQ(record.Text(2), "");
    EXPECT_EQ(record.Text(1), "2");
}

TEST(RecordFields, FormatsRecordsOfAnyLength) {
    EXPECT_EQ(FormatRecord("%s|%d|%s", "\\APPS\\TOOL", -1, "C:\\APPS\\TOOL\\"),
              "\\APPS\\TOOL|-1|C:\\APPS\\TOOL\\");
    // Long enough to show that the formatted record is not cut to a small fixed buffer.
    std::string longText(2000, 'x');
    EXPECT_EQ(FormatRecord("%s|%d", longText.c_str(), 3), longText + "|3");
}
