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

TEST(EntryCrc, SlicedUpdateFollowsTheByteRuleForEveryLengthAlignmentAndSplit) {
    std::string data = SampleBytes(316, 7, false);
    // Every start within 16 bytes of an aligned one, every length up to 300, from a CRC that is
    // not 0 as well: the sliced steps, the byte tail and the state terms all take part.
    for (std::size_t start = 0; start < 16; ++start)
        for (std::size_t length = 0; length <= 300; ++length) {
            std::string piece = data.substr(start, length);
            const std::uint32_t from = ReferenceCrc(data.substr(0, start));
            ASSERT_EQ(UpdateEntryCrc(0, data.data() + start, length), ReferenceCrc(piece))
                << "start " << start << " length " << length;
            ASSERT_EQ(UpdateEntryCrc(from, data.data() + start, length),
                      ReferenceCrc(data.substr(0, start + length)))
                << "start " << start << " length " << length;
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
