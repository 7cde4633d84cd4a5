#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/lzh_codec.h"
#include "archive/lzh_encoder.h"
#include "archive_test_support.h"
#include "lh5_fixtures.h"
#include "lh5_inputs.h"

namespace {

// Expands `stream` through our decoder; the decoder must take every stored byte and no more,
// or the next member of an archive would be read from the wrong place.
std::string Decode(const std::string& stream, std::size_t expandedSize) {
    MemoryCodec<LzhCodec> codec(stream);
    codec.Run(static_cast<std::uint32_t>(stream.size()), static_cast<std::uint32_t>(expandedSize));
    EXPECT_EQ(codec.Consumed(), stream.size());
    return codec.output;
}

// The order matters: the size test indexes its results by it, 0 for lazy and 1 for optimal.
const LzhParse kParses[] = {LzhParse::lazy, LzhParse::optimal};

const char* NameOf(LzhParse parse) {
    return parse == LzhParse::lazy ? "lazy" : "optimal";
}

std::string EncodeInPieces(const std::string& bytes, std::size_t piece, LzhParse parse) {
    std::unique_ptr<LzhEncoder> encoder(new LzhEncoder(parse));
    std::string out;
    // Empty input makes no Write call at all, only Finish. The last piece is cut to what is left:
    // 10 bytes in pieces of 7 arrive as 7 and 3.
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        encoder->Write(bytes.data() + at, std::min(piece, bytes.size() - at), &out);
    encoder->Finish(&out);
    return out;
}

// The inputs of the table and what the independent encoder's fixtures expand to.
std::vector<Lh5Input> AllInputs() {
    std::vector<Lh5Input> inputs = Lh5Inputs();
    for (int i = 0; i < kLh5FixtureCount; ++i) {
        const Lh5Fixture& fixture = kLh5Fixtures[i];
        std::string stream(reinterpret_cast<const char*>(fixture.data), fixture.size);
        inputs.push_back(
            {std::string("fixture ") + fixture.name, Decode(stream, fixture.expandedSize)});
    }
    return inputs;
}

}  // namespace

TEST(LzhEncoder, EveryInputComesBackByteForByte) {
    for (LzhParse parse : kParses) {
        for (const Lh5Input& input : AllInputs()) {
            std::string stream = LzhEncoder::Encode(input.bytes.data(), input.bytes.size(), parse);
            if (input.bytes.empty()) {
                EXPECT_TRUE(stream.empty());
            }
            std::string out = Decode(stream, input.bytes.size());
            ASSERT_EQ(out.size(), input.bytes.size()) << input.name << " " << NameOf(parse);
            // Compared inside EXPECT_TRUE, a mismatch does not print both strings, which can be
            // almost 17 million bytes long.
            EXPECT_TRUE(out == input.bytes) << input.name << " " << NameOf(parse);
        }
    }
}

TEST(LzhEncoder, TheStreamDoesNotDependOnHowTheInputArrives) {
    for (LzhParse parse : kParses) {
        for (const Lh5Input& input : Lh5Inputs()) {
            // Leaves out the two inputs with runs of millions of bytes, which in pieces of 1 would
            // take a Write call for each byte.
            if (input.bytes.size() > 1000000) continue;
            std::string whole = LzhEncoder::Encode(input.bytes.data(), input.bytes.size(), parse);
            for (std::size_t piece : {1u, 7u, 4093u, 131073u})
                EXPECT_TRUE(EncodeInPieces(input.bytes, piece, parse) == whole)
                    << input.name << " in pieces of " << piece << " " << NameOf(parse);
        }
        // After Finish the same encoder starts a new stream.
        const std::string text = SampleBytes(50000, 9, true);
        std::unique_ptr<LzhEncoder> encoder(new LzhEncoder(parse));
        std::string first;
        std::string second;
        encoder->Write(text.data(), text.size(), &first);
        encoder->Finish(&first);
        // Window contents or counts kept from the first stream could turn up here as different
        // matches or codes, and the two streams would differ.
        encoder->Write(text.data(), text.size(), &second);
        encoder->Finish(&second);
        EXPECT_TRUE(first == second) << NameOf(parse);
    }
}

TEST(LzhEncoder, FindsRepeatsUpToTheWholeWindowAndBarelyGrowsNoise) {
    for (const Lh5Input& input : Lh5Inputs()) {
        const std::size_t size = input.bytes.size();
        std::size_t stored[2];
        for (int k = 0; k < 2; ++k) {
            stored[k] = LzhEncoder::Encode(input.bytes.data(), size, kParses[k]).size();
            const std::string what = input.name + " " + NameOf(kParses[k]);
            // The input has 8892 bytes, so the bound is 8342. Finding both repeats saves 600 bytes
            // less the cost of the matches; finding just the nearer one saves about 300 and fails.
            if (input.name == "far-match") {
                // The 300 noise bytes come back after exactly 8192 bytes and again after 400.
                EXPECT_LT(stored[k], size - 550) << what;
            } else if (input.name == "incompressible") {
                EXPECT_LE(stored[k], size + size / 100) << what;
            } else if (input.name == "text") {
                EXPECT_LT(stored[k], size / 4) << what;
            } else if (input.name == "block-boundary-in-run" || input.name == "long-run") {
                EXPECT_LT(stored[k], size / 200) << what;
            }
        }
        // The optimal parse takes cheaper paths through text than the lazy one.
        if (input.name == "text") {
            EXPECT_LT(stored[1], stored[0] - stored[0] / 50);
        }
    }
}

TEST(LzhEncoder, TheLastBlocksOfAStreamEndWhereItsStatisticsChange) {
    // Noise of the low half of the byte values, of the high half, then of the low half again,
    // with hardly a match, fewer symbols than a block holds: the final flush cuts three blocks,
    // each end chosen from the symbols after the block before. A block across a change would
    // cost about a bit more for every symbol.
    std::string parts[3] = {SampleBytes(6 * 4096, 31, false), SampleBytes(3 * 4096, 32, false),
                            SampleBytes(5 * 4096, 33, false)};
    for (int k = 0; k < 3; ++k) {
        for (char& c : parts[k])
            c = static_cast<char>(k == 1 ? c | 0x80 : c & 0x7F);
    }
    const std::string whole = parts[0] + parts[1] + parts[2];
    for (LzhParse parse : kParses) {
        std::size_t alone = 0;
        for (const std::string& part : parts)
            alone += LzhEncoder::Encode(part.data(), part.size(), parse).size();
        const std::size_t together = LzhEncoder::Encode(whole.data(), whole.size(), parse).size();
        EXPECT_LE(together, alone + alone / 50) << NameOf(parse);
    }
}

TEST(LzhEncoderLengths, CodesAreCompleteLimitedTo16BitsAndShorterForFrequentSymbols) {
    std::vector<std::vector<std::uint32_t>> cases;
    // Fibonacci counts would need codes of up to 29 bits.
    std::vector<std::uint32_t> fibonacci = {1, 1};
    while (fibonacci.size() < 30)
        fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
    cases.push_back(fibonacci);
    cases.push_back({5, 9});
    cases.push_back(std::vector<std::uint32_t>(510, 3));
    std::uint32_t state = 12345;
    for (int k = 0; k < 50; ++k) {
        std::vector<std::uint32_t> counts(k % 2 ? 510 : 19);
        for (std::uint32_t& c : counts) {
            state = state * 1103515245u + 12345u;
            // When k is a multiple of 16 the modulus is 1 and all counts are 0, which covers a
            // table with no used symbol.
            c = (state >> 16) % 4 == 0 ? 0 : (state >> 8) % (1u << (k % 16));
        }
        cases.push_back(counts);
    }
    for (const std::vector<std::uint32_t>& counts : cases) {
        std::vector<std::uint8_t> lengths(counts.size());
        unsigned used = LzhEncoder::MakeLengths(counts.data(), static_cast<unsigned>(counts.size()),
                                                lengths.data());
        unsigned expectUsed = 0;
        std::uint32_t kraft = 0;
        for (std::size_t s = 0; s < counts.size(); ++s) {
            expectUsed += counts[s] != 0;
            EXPECT_EQ(lengths[s] != 0, counts[s] != 0 && used >= 2);
            EXPECT_LE(lengths[s], 16);
            // A code of length n takes 2^(16-n) of 65536 places, so a complete code adds up to
            // exactly 1 << 16: lengths 1, 2, 2 give 32768 + 16384 + 16384.
            if (lengths[s] != 0) kraft += 1u << (16 - lengths[s]);
            for (std::size_t t = 0; t < counts.size(); ++t) {
                // Symbols with equal counts may get different lengths, so only strictly larger
                // counts are compared.
                if (lengths[s] != 0 && lengths[t] != 0 && counts[s] > counts[t]) {
                    EXPECT_LE(lengths[s], lengths[t]);
                }
            }
        }
        EXPECT_EQ(used, expectUsed);
        if (used >= 2) {
            EXPECT_EQ(kraft, 1u << 16);
        }
    }
    // A lone symbol keeps length 0: the block header can name its value directly, and then it
    // takes no bits in the data. The array below starts uninitialized, so the call itself has to
    // write that 0.
    std::uint32_t one[3] = {0, 7, 0};
    std::uint8_t lengths[3];
    EXPECT_EQ(LzhEncoder::MakeLengths(one, 3, lengths), 1u);
    EXPECT_EQ(lengths[1], 0);
}
