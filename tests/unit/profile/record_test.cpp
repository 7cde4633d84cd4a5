// The record-field helpers.
#include <gtest/gtest.h>

#include "profile/profile_record.h"

// Checks the helpers that take a record apart at its separator and the one that builds a record
// printf style. A field is asked for by an index from 0, and the result tells whether the field
// exists, not whether it holds anything. A missing field empties a text result but leaves a number
// untouched, so a caller can set a default first.
TEST(RecordFields, SplitsAtTheSeparator) {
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
    // An empty record still has one field, the empty one at index 0.
    EXPECT_TRUE(GetRecordField("", 0, &field));
    EXPECT_EQ(field, "");
    EXPECT_FALSE(GetRecordField("a|b", -1, &field));
    // Text fields are taken as they stand; another separator can be chosen.
    EXPECT_TRUE(GetRecordField(" x |y", 0, &field));
    EXPECT_EQ(field, " x ");
    // With a comma as separator the | is ordinary text, so field 1 is "b|c".
    EXPECT_TRUE(GetRecordField("a,b|c", 1, &field, ','));
    EXPECT_EQ(field, "b|c");
}

TEST(RecordFields, ConvertNumbersAsTheCLibraryDoes) {
    struct Case {
        const char* text;
        std::int32_t asInt;
        std::int16_t asShort;
        std::int32_t asBool;
    };
    // Digits are read up to the first other character, so "0x10" gives 0. A short keeps the low 16
    // bits, which turns 65535 into -1 and 65536 into 0; the flag for 65536 is still 1 because it
    // is not made from the cut value.
    const Case cases[] = {
        {" -12x", -12, -12, 1},
        {"letters", 0, 0, 0},
        {"", 0, 0, 0},
        {"65535", 65535, -1, 1},
        {"65536", 65536, 0, 1},
        {"+7", 7, 7, 1},
        {"\t\n 42", 42, 42, 1},
        {"- 5", 0, 0, 0},
        {"0x10", 0, 0, 0},
        {"-32768", -32768, -32768, 1},
        {"2147483647", 2147483647, -1, 1},
        {"4294967297", 1, 1, 1},  // wraps around instead of overflowing
    };
    for (const Case& c : cases) {
        std::string record = std::string("first|") + c.text;
        // 99 is no expected result in the table, so a conversion that leaves its target alone is
        // noticed.
        std::int32_t i = 99, b = 99;
        std::int16_t s = 99;
        EXPECT_TRUE(GetRecordInt(record, 1, &i));
        EXPECT_TRUE(GetRecordShort(record, 1, &s));
        EXPECT_TRUE(GetRecordBool(record, 1, &b));
        EXPECT_EQ(i, c.asInt) << c.text;
        EXPECT_EQ(s, c.asShort) << c.text;
        EXPECT_EQ(b, c.asBool) << c.text;
    }
}

TEST(RecordFields, MissingNumberFieldsLeaveTheValue) {
    std::int32_t i = 5, b = 1;
    std::int16_t s = -1;
    EXPECT_FALSE(GetRecordInt("1|2", 2, &i));
    EXPECT_FALSE(GetRecordShort("1|2", 2, &s));
    EXPECT_FALSE(GetRecordBool("1|2", 2, &b));
    EXPECT_EQ(i, 5);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(b, 1);
}

TEST(RecordFields, FormatsRecordsOfAnyLength) {
    EXPECT_EQ(FormatRecord("%s|%d|%s", "\\APPS\\TOOL", -1, "C:\\APPS\\TOOL\\"),
              "\\APPS\\TOOL|-1|C:\\APPS\\TOOL\\");
    std::string longText(2000, 'x');
    EXPECT_EQ(FormatRecord("%s|%d", longText.c_str(), 3), longText + "|3");
}
