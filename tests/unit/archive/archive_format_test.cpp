/*
 * Pins down the byte layout of an archive entry header by encoding headers and looking at the raw
 * bytes. A moved field or a changed byte order therefore fails even if Encode and Decode still
 * agree with each other. The cases cover a fresh header, the offsets together with a round trip,
 * and the limits of the name field.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "archive/archive_format.h"

TEST(EntryHeader, FreshHeaderIsTaggedVersionOneAndFullLength) {
    EntryHeader header;
    unsigned char bytes[kEntryHeaderSize];
    header.Encode(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "mfen");
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    // 346 is 0x015A, so the low byte 0x5A comes first and 0x01 follows.
    EXPECT_EQ(bytes[6], 346 & 0xFF);
    EXPECT_EQ(bytes[7], 346 >> 8);
    for (unsigned i = 8; i < kEntryHeaderSize; ++i)
        ASSERT_EQ(bytes[i], 0) << "offset " << i;
}

TEST(EntryHeader, FieldsSitAtTheirOffsetsLittleEndian) {
    EntryHeader header;
    header.modifiedTime = -2;
    header.reserved1 = 0x0C0D0E0F;
    header.SetName("DIR\\FILE.TXT");
    header.expandedSize = 0x11223344;
    header.storedSize = 0x55667788;
    header.crc = 0x99AABBCC;
    header.method = 4;
    header.methodParameter = 0x01020304;
    header.destinationId = -1;
    header.attributes = 0x0021;
    header.continued = 1;
    // The last element lands at offset 345, the final byte of the 346, which shows that this array
    // closes the header.
    header.reserved3[39] = 0x7F;
    unsigned char bytes[kEntryHeaderSize];
    header.Encode(bytes);

    struct Field {
        unsigned offset;
        std::string expected;
    };
    // Values with zero bytes are given an explicit length, because a string built from a plain
    // literal would end at the first zero. The length also sets how many bytes are compared.
    const Field fields[] = {
        {8, std::string("\xFE\xFF\xFF\xFF", 4)},
        {12, "\x0F\x0E\x0D\x0C"},
        {16, "DIR\\FILE.TXT"},
        {276, "\x44\x33\x22\x11"},
        {280, "\x88\x77\x66\x55"},
        {284, "\xCC\xBB\xAA\x99"},
        {292, std::string("\x04\0\0\0", 4)},
        {296, "\x04\x03\x02\x01"},
        {300, "\xFF\xFF"},
        {302, std::string("\x21\0", 2)},
        {304, std::string("\x01\0", 2)},
        {345, "\x7F"},
    };
    for (const Field& field : fields)
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes) + field.offset, field.expected.size()),
                  field.expected)
            << "offset " << field.offset;

    EntryHeader back;
    back.Decode(bytes);
    // Encoding the decoded header again compares all its bytes, including those of fields that are
    // not checked by name.
    unsigned char again[kEntryHeaderSize];
    back.Encode(again);
    EXPECT_EQ(std::memcmp(bytes, again, kEntryHeaderSize), 0);
    EXPECT_EQ(back.destinationId, -1);
    EXPECT_EQ(back.modifiedTime, -2);
    EXPECT_EQ(back.Name(), "DIR\\FILE.TXT");
}

TEST(EntryHeader, NameFieldStaysTerminated) {
    EntryHeader header;
    // 300 characters are cut to 259, which leaves one byte of the 260 for the terminator.
    header.SetName(std::string(300, 'N').c_str());
    EXPECT_TRUE(header.NameIsTerminated());
    EXPECT_EQ(header.Name(), std::string(259, 'N'));
    // Overwrites the terminator too; Name then has to stop at the end of the field and not read
    // on.
    std::memset(header.name, 'N', sizeof header.name);
    EXPECT_FALSE(header.NameIsTerminated());
    EXPECT_EQ(header.Name().size(), 260u);
}
