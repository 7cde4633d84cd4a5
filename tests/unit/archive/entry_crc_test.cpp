#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "archive/entry_crc.h"
#include "archive_test_support.h"

namespace {

// The update rule one byte at a time, straight from its definition.
std::uint32_t ReferenceCrc(const std::string& data) {
    const std::uint32_t* table = EntryCrcTable();
    std::uint32_t crc = 0;
    for (unsigned char b : data)
        crc = table[(crc ^ b) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFF);
    return crc;
}

}  // namespace

TEST(EntryCrc, KnownValues) {
    EXPECT_EQ(EntryCrcTable()[1], 0x77073096u);
    EXPECT_EQ(EntryCrcTable()[255], 0x2D02EF8Du);
    EXPECT_EQ(UpdateEntryCrc(0, "abc", 3), 0x3E105F31u);
    EXPECT_EQ(UpdateEntryCrc(0, "", 0), 0u);
}

TEST(EntryCrc, SlicedUpdateFollowsTheByteRuleForEveryLengthAndSplit) {
    std::string data = SampleBytes(300, 7, false);
    for (std::size_t length = 0; length <= data.size(); ++length) {
        std::string piece = data.substr(0, length);
        ASSERT_EQ(UpdateEntryCrc(0, piece.data(), piece.size()), ReferenceCrc(piece))
            << "length " << length;
    }
    // Continuing a CRC over pieces of any size gives the CRC of the whole.
    std::string big = SampleBytes(100000, 3, true);
    std::uint32_t whole = ReferenceCrc(big);
    for (std::size_t piece : {1u, 3u, 8u, 13u, 4096u, 65537u}) {
        std::uint32_t crc = 0;
        for (std::size_t at = 0; at < big.size(); at += piece)
            crc = UpdateEntryCrc(crc, big.data() + at, std::min(piece, big.size() - at));
        EXPECT_EQ(crc, whole) << "pieces of " << piece;
    }
}
