#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/lzh_codec.h"
#include "archive/lzh_decoder.h"
#include "archive/stored_codec.h"
#include "archive_test_support.h"
#include "lh5_fixtures.h"

namespace {

std::string FixtureBytes(const Lh5Fixture& fixture) {
    return std::string(reinterpret_cast<const char*>(fixture.data), fixture.size);
}

// Expands an lh5 stream through LzhCodec, the source handing out at most `piece` bytes a read.
std::string Expand(const std::string& stream, std::uint32_t expandedSize, unsigned piece = 1u << 30,
                   std::vector<unsigned>* writes = nullptr) {
    MemoryCodec<LzhCodec> codec(stream, piece);
    codec.Run(static_cast<std::uint32_t>(stream.size()), expandedSize);
    EXPECT_LE(codec.Consumed(), stream.size());
    if (writes) *writes = codec.writes;
    return codec.output;
}

Thrown ExpandThrown(const std::string& stream, std::uint32_t expandedSize) {
    return Catch([&] { Expand(stream, expandedSize); });
}

const Thrown kCorruptTable{"CMultiFileException", 4};

// The parts of a block header that most hand-made streams share.
void SingleValueAux(BitWriter& bits, unsigned value) {
    bits.Put(0, 5);
    bits.Put(value, 5);
}
void SingleValueChars(BitWriter& bits, unsigned value) {
    bits.Put(0, 9);
    bits.Put(value, 9);
}
void SingleValuePositions(BitWriter& bits, unsigned value) {
    bits.Put(0, 4);
    bits.Put(value, 4);
}
// A code-length code in which value 2 (a long zero run) is code 0 and value 3 (length 1) code 1.
void ZeroRunAndLengthOneAux(BitWriter& bits) {
    bits.Put(4, 5);  // four code lengths
    bits.Put(0, 3);
    bits.Put(0, 3);
    bits.Put(1, 3);
    bits.Put(0, 2);  // after the third: no extra zero lengths
    bits.Put(1, 3);
}

}  // namespace

TEST(LzhDecoder, ExpandsTheIndependentEncodersCorpusByteExactly) {
    ASSERT_GT(kLh5FixtureCount, 8);
    for (int i = 0; i < kLh5FixtureCount; ++i) {
        const Lh5Fixture& fixture = kLh5Fixtures[i];
        std::string stream = FixtureBytes(fixture);
        for (unsigned piece : {1u << 30, 1u, 7u, 333u}) {
            std::vector<unsigned> writes;
            std::string out = Expand(stream, fixture.expandedSize, piece, &writes);
            ASSERT_EQ(out.size(), fixture.expandedSize) << fixture.name << " piece " << piece;
            ASSERT_EQ(Crc32Of(out), fixture.crc32) << fixture.name << " piece " << piece;
            // Whole windows, then the rest.
            for (std::size_t w = 0; w + 1 < writes.size(); ++w)
                ASSERT_EQ(writes[w], LzhDecoder::kWindowSize) << fixture.name;
        }
    }
}

TEST(LzhDecoder, TruncatedStreamsDecodeZeroBitsAndDiffer) {
    for (int i = 0; i < kLh5FixtureCount; ++i) {
        const Lh5Fixture& fixture = kLh5Fixtures[i];
        if (fixture.size < 16) continue;
        for (unsigned keep : {fixture.size / 2, fixture.size - 1}) {
            std::string cut = FixtureBytes(fixture).substr(0, keep);
            Thrown thrown;
            std::string out;
            thrown = Catch([&] { out = Expand(cut, fixture.expandedSize); });
            // Either the zero bits form a table the decoder refuses, or the output is wrong.
            if (thrown.kind.empty()) {
                EXPECT_EQ(out.size(), fixture.expandedSize);
                EXPECT_NE(Crc32Of(out), fixture.crc32) << fixture.name << " cut to " << keep;
            } else {
                EXPECT_EQ(thrown, kCorruptTable) << fixture.name;
            }
        }
    }
}

TEST(LzhDecoder, SingleValueBlocksConsumeNoBitsPerSymbol) {
    BitWriter bits;
    bits.Put(3, 16);
    SingleValueAux(bits, 0);
    SingleValueChars(bits, 'x');
    SingleValuePositions(bits, 0);
    bits.Put(2, 16);  // the next block follows straight after the first header
    SingleValueAux(bits, 0);
    SingleValueChars(bits, 'y');
    SingleValuePositions(bits, 0);
    EXPECT_EQ(Expand(bits.Bytes(), 5), "xxxyy");

    // A symbol count of 0 stands for 65536 symbols.
    BitWriter wide;
    wide.Put(0, 16);
    SingleValueAux(wide, 0);
    SingleValueChars(wide, 'x');
    SingleValuePositions(wide, 0);
    wide.Put(1, 16);
    SingleValueAux(wide, 0);
    SingleValueChars(wide, 'y');
    SingleValuePositions(wide, 0);
    EXPECT_EQ(Expand(wide.Bytes(), 65537), std::string(65536, 'x') + "y");
}

TEST(LzhDecoder, CodesLongerThanTheTableDecodeInLongRunsOfSymbols) {
    // Character code lengths 1 to 16 for 'A' to 'P' and 16 for match length 3: the codes of 'M'
    // and later (13 bits and more) are found below the table, and 'A' 'B' come two in one lookup.
    std::vector<unsigned> charLengths(257, 0);
    for (unsigned k = 0; k < 16; ++k)
        charLengths['A' + k] = k + 1;
    charLengths[256] = 16;
    // The code-length code: values 0-12 get 4 bits, 13-18 five (a complete code).
    std::vector<unsigned> auxLengths(19, 4);
    for (unsigned v = 13; v < 19; ++v)
        auxLengths[v] = 5;
    auto canonical = [](const std::vector<unsigned>& lengths) {
        std::vector<unsigned> codes(lengths.size());
        unsigned code = 0;
        for (unsigned length = 1; length <= 16; ++length, code <<= 1)
            for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
                if (lengths[symbol] == length) codes[symbol] = code++;
        return codes;
    };
    const std::vector<unsigned> charCodes = canonical(charLengths);
    const std::vector<unsigned> auxCodes = canonical(auxLengths);
    auto aux = [&](BitWriter& bits, unsigned value) {
        bits.Put(auxCodes[value], auxLengths[value]);
    };

    const std::string pattern = "ABMPOAB";  // then a match of 3 at distance value 0
    const unsigned repeats = 400;
    BitWriter bits;
    bits.Put(repeats * (pattern.size() + 1), 16);
    bits.Put(19, 5);
    for (unsigned v = 0; v < 19; ++v) {
        bits.Put(auxLengths[v], 3);
        if (v == 2) bits.Put(0, 2);  // no extra zeros after the third
    }
    bits.Put(257, 9);
    aux(bits, 2);  // 'A' - 20 = 45 zeros
    bits.Put('A' - 20, 9);
    for (unsigned k = 0; k < 16; ++k)
        aux(bits, k + 1 + 2);
    aux(bits, 2);  // the zeros up to symbol 256
    bits.Put(256 - ('A' + 16) - 20, 9);
    aux(bits, 16 + 2);
    SingleValuePositions(bits, 0);
    std::string expected;
    for (unsigned i = 0; i < repeats; ++i) {
        for (char c : pattern)
            bits.Put(charCodes[static_cast<unsigned char>(c)],
                     charLengths[static_cast<unsigned char>(c)]);
        bits.Put(charCodes[256], 16);
        expected += pattern + std::string(3, pattern.back());
    }
    for (unsigned piece : {1u << 30, 5u})
        EXPECT_EQ(Expand(bits.Bytes(), static_cast<std::uint32_t>(expected.size()), piece),
                  expected)
            << "piece " << piece;
}

TEST(LzhDecoder, DistanceCodeZeroRepeatsTheLastByte) {
    BitWriter bits;
    bits.Put(2, 16);
    ZeroRunAndLengthOneAux(bits);
    bits.Put(257, 9);  // character lengths: 'A' and match length 3 get length 1
    bits.Put(0, 1);
    bits.Put(65 - 20, 9);
    bits.Put(1, 1);
    bits.Put(0, 1);
    bits.Put(190 - 20, 9);
    bits.Put(1, 1);
    SingleValuePositions(bits, 0);
    bits.Put(0, 1);  // 'A'
    bits.Put(1, 1);  // match of 3 at distance value 0
    EXPECT_EQ(Expand(bits.Bytes(), 4), "AAAA");
}

TEST(LzhDecoder, MatchAcrossTheChunkEndFinishesInTheNextChunk) {
    // Code lengths: value 2 (zero run) code 0, value 3 (length 1) code 10, value 4 (length 2)
    // code 11. Characters: match length 3 code 0, 'A' code 10, 'B' code 11. Distances: 4 + 2 bits.
    BitWriter bits;
    // The first match starts two bytes before the end of the window (65536 symbols: count 0).
    const unsigned literals = LzhDecoder::kWindowSize - 2;
    bits.Put((literals + 2) & 0xFFFF, 16);
    bits.Put(5, 5);
    bits.Put(0, 3);
    bits.Put(0, 3);
    bits.Put(1, 3);
    bits.Put(0, 2);
    bits.Put(2, 3);
    bits.Put(2, 3);
    bits.Put(257, 9);
    bits.Put(0, 1);
    bits.Put(65 - 20, 9);
    bits.Put(3, 2);
    bits.Put(3, 2);
    bits.Put(0, 1);
    bits.Put(189 - 20, 9);
    bits.Put(2, 2);
    SingleValuePositions(bits, 3);

    std::string expected = SampleBytes(literals, 5, false);
    for (char& c : expected) {
        c = (c & 1) ? 'B' : 'A';
        bits.Put(c == 'A' ? 2 : 3, 2);
    }
    for (unsigned extra : {2u, 1u}) {  // two matches: distance values 6 and 5
        bits.Put(0, 1);
        bits.Put(extra, 2);
        std::size_t from = expected.size() - (4 + extra) - 1;
        for (int k = 0; k < 3; ++k)
            expected += expected[from + k];
    }
    std::vector<unsigned> writes;
    EXPECT_EQ(Expand(bits.Bytes(), literals + 6, 1u << 30, &writes), expected);
    EXPECT_EQ(writes, (std::vector<unsigned>{LzhDecoder::kWindowSize, 4}));
}

TEST(LzhDecoder, RefusesInconsistentTablesWithoutWritingOutsideThem) {
    struct Case {
        const char* what;
        void (*write)(BitWriter&);
    };
    const Case cases[] = {
        {"more code lengths than the alphabet has", [](BitWriter& b) { b.Put(20, 5); }},
        {"single code-length value outside the alphabet",
         [](BitWriter& b) { SingleValueAux(b, 19); }},
        {"more character lengths than the alphabet has",
         [](BitWriter& b) {
             SingleValueAux(b, 3);
             b.Put(511, 9);
         }},
        {"single character value outside the alphabet",
         [](BitWriter& b) {
             SingleValueAux(b, 0);
             SingleValueChars(b, 510);
         }},
        {"zero run past the end of the alphabet",
         [](BitWriter& b) {
             ZeroRunAndLengthOneAux(b);
             b.Put(510, 9);
             b.Put(0, 1);
             b.Put(511, 9);
         }},
        {"three codes of length 1",
         [](BitWriter& b) {
             b.Put(3, 5);
             b.Put(1, 3);
             b.Put(1, 3);
             b.Put(1, 3);
             b.Put(0, 2);
         }},
        {"510 codes of length 1 (complete modulo 65536)",
         [](BitWriter& b) {
             SingleValueAux(b, 3);
             b.Put(510, 9);
         }},
        {"18 code-length codes of length 1 (complete modulo 65536)",
         [](BitWriter& b) {
             b.Put(18, 5);
             for (int i = 0; i < 18; ++i) {
                 b.Put(1, 3);
                 if (i == 2) b.Put(0, 2);
             }
         }},
        {"code length above 16",
         [](BitWriter& b) {
             b.Put(1, 5);
             b.Put(7, 3);
             b.Put(0x3FF, 10);  // ten more 1-bits: length 17
             b.Put(0, 1);
         }},
        {"more position lengths than the alphabet has",
         [](BitWriter& b) {
             SingleValueAux(b, 0);
             SingleValueChars(b, 'x');
             b.Put(15, 4);
         }},
        {"single position value outside the alphabet",
         [](BitWriter& b) {
             SingleValueAux(b, 0);
             SingleValueChars(b, 'x');
             SingleValuePositions(b, 14);
         }},
    };
    for (const Case& c : cases) {
        BitWriter bits;
        bits.Put(1, 16);
        c.write(bits);
        bits.Put(0, 32);
        EXPECT_EQ(ExpandThrown(bits.Bytes(), 10), kCorruptTable) << c.what;
    }
}

TEST(LzhDecoder, EmptyMemberReadsNothing) {
    MemoryCodec<LzhCodec> codec("\x12\x34", 1u << 30);
    codec.Run(2, 0);
    EXPECT_EQ(codec.output, "");
    EXPECT_EQ(codec.Consumed(), 0u);
}
