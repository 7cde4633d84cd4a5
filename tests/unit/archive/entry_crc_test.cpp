#include <algorithm>
#include <cstdint>
#include <random>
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

std::uint32_t ReferenceStep(std::uint32_t crc, unsigned char b) {
    return EntryCrcTable()[(crc ^ b) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFF);
}

const char* NameOf(EntryCrcMethod method) {
    switch (method) {
        case EntryCrcMethod::kTables:
            return "tables";
        case EntryCrcMethod::kFoldSse41:
            return "SSE4.1 folding";
        case EntryCrcMethod::kFoldAvx2:
            return "AVX2 folding";
    }
    return "?";
}

constexpr EntryCrcMethod kMethods[] = {EntryCrcMethod::kTables, EntryCrcMethod::kFoldSse41,
                                       EntryCrcMethod::kFoldAvx2};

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

// Each way the processor offers (the folding ways take every piece of 256 bytes or more), against
// the byte rule: every length up to 1,100 (one to four whole groups and every tail behind them) at
// four alignments, from CRCs of no bits, all bits and a mixed value; then one stream of text and
// noise continued over random pieces, as the file writers hand them on.
TEST(EntryCrc, EveryMethodFollowsTheByteRule) {
    const std::string data = SampleBytes(600, 5, true) + SampleBytes(520, 9, false);
    std::string big = SampleBytes(150000, 2, true);
    big += SampleBytes(150000, 4, false);
    const std::uint32_t whole = ReferenceCrc(big);
    std::mt19937 random(27);
    for (EntryCrcMethod method : kMethods) {
        if (!EntryCrcMethodAvailable(method)) continue;
        SCOPED_TRACE(NameOf(method));
        for (std::size_t start = 0; start < 4; ++start)
            for (std::uint32_t from : {0u, 0xFFFFFFFFu, 0x9B1E5A03u}) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(data.data()) + start;
                std::uint32_t expected = from;
                for (std::size_t length = 0; length <= 1100; ++length) {
                    ASSERT_EQ(UpdateEntryCrcWith(method, from, bytes, length), expected)
                        << "start " << start << " length " << length << " from " << from;
                    expected = ReferenceStep(expected, bytes[length]);
                }
            }
        for (int round = 0; round < 4; ++round) {
            std::uint32_t crc = 0;
            for (std::size_t at = 0; at < big.size();) {
                std::size_t piece = random() % (round < 2 ? 3000 : 70000);
                piece = std::min(piece, big.size() - at);
                crc = UpdateEntryCrcWith(method, crc, big.data() + at, piece);
                at += piece;
            }
            EXPECT_EQ(crc, whole) << "round " << round;
        }
    }
}
