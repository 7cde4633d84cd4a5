/*
 * Tests DeflateDecoder and UpdateAdler32 against streams held in memory. Streams come either from
 * zlib, by way of RawDeflate or ZlibCompress, or bit by bit from DeflateBits, which can also spell
 * out blocks a compressor would not send. MemoryIo feeds a stream to the decoder in pieces of a
 * chosen size and collects what it writes, and Catch turns a thrown exception into a Thrown value
 * that can be compared. For dynamic blocks, DynamicHeader writes the code tables and returns the
 * codes the caller then needs to send symbols. The bits must be put in stream order, since
 * DeflateBits only appends.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/deflate_decoder.h"
#include "archive_test_support.h"

namespace {

// A source that hands out `piece` bytes at a time and a sink that keeps every write.
class MemoryIo : public DeflateDecoder::Io {
  public:
    explicit MemoryIo(std::string input, unsigned piece = 1u << 30)
        : input_(std::move(input)), piece_(piece) {}
    unsigned Read(unsigned char* buffer, unsigned count) override {
        // The smallest of the request, the piece size and what is left, so a read may return less
        // than was asked for. Once the input is used up it returns 0, which is how the decoder
        // learns that the stream has ended.
        count = std::min<unsigned>({count, piece_, static_cast<unsigned>(input_.size() - at_)});
        input_.copy(reinterpret_cast<char*>(buffer), count, at_);
        at_ += count;
        return count;
    }
    void Write(const unsigned char* data, std::size_t count) override {
        output.append(reinterpret_cast<const char*>(data), count);
        // Kept apart from the joined output so that a test can check how large the single writes
        // were, not only their sum.
        writes.push_back(count);
    }
    std::string output;
    std::vector<std::size_t> writes;

  private:
    std::string input_;
    unsigned piece_;
    std::size_t at_ = 0;
};

// Raw deflate data: zlib's stream without its 2-byte header and 4-byte trailer.
std::string RawDeflate(const std::string& data, int level) {
    std::string stream = ZlibCompress(data, level);
    return stream.substr(2, stream.size() - 6);
}

// Bits as a deflate stream packs them: fields from their low bit, Huffman codes from their high.
class DeflateBits {
  public:
    // Bits go out lowest first: Field(1, 1).Field(2, 2), a final block of type 2, sends 1, 0, 1
    // and makes the first byte 0x05.
    DeflateBits& Field(unsigned value, unsigned bits) {
        for (unsigned i = 0; i < bits; ++i)
            Bit(value >> i & 1);
        return *this;
    }
    DeflateBits& Code(unsigned code, unsigned length) {
        // Counts down from the top bit because a decoder tells Huffman codes apart by their first
        // bits. The test comes before the decrement takes effect, so the unsigned index ends at 0
        // and a length of 0 sends nothing.
        for (unsigned i = length; i-- > 0;)
            Bit(code >> i & 1);
        return *this;
    }
    DeflateBits& Bytes(const std::string& bytes) {
        for (char c : bytes)
            Field(static_cast<unsigned char>(c), 8);
        return *this;
    }
    // Pads with zero bits up to the next byte and adds nothing when already on a boundary. A
    // stored block needs this between its 3 header bits and its length.
    DeflateBits& Align() {
        while (used_ % 8 != 0)
            Bit(0);
        return *this;
    }
    // A symbol of the fixed literal/length code.
    DeflateBits& Fixed(unsigned symbol) {
        // The four ranges have codes of 8, 9, 7 and 8 bits. For example 'x' (120) is 0x30 + 120 =
        // 0xA8 in 8 bits, end of block (256) is seven zero bits, and 286 is 0xC6 in 8 bits: it has
        // a code although no valid stream may use it.
        if (symbol < 144) return Code(0x30 + symbol, 8);
        if (symbol < 256) return Code(0x190 + symbol - 144, 9);
        if (symbol < 280) return Code(symbol - 256, 7);
        return Code(0xC0 + symbol - 280, 8);
    }
    std::string Stream() const { return bytes_; }

  private:
    void Bit(unsigned bit) {
        // A new byte starts at zero and bits are only ever set in it, so the unused high bits of
        // the last byte are zero and Stream() can be called at any point.
        if (used_ % 8 == 0) bytes_ += '\0';
        if (bit) bytes_.back() = static_cast<char>(bytes_.back() | 1 << (used_ % 8));
        ++used_;
    }
    std::string bytes_;
    unsigned used_ = 0;
};

// Canonical codes for code lengths, as a compressor assigns them.
std::vector<unsigned> CanonicalCodes(const std::vector<unsigned>& lengths) {
    // Indexed by code length, so lengths must lie in 0 to 15, the longest that deflate allows.
    unsigned count[16] = {};
    for (unsigned length : lengths)
        ++count[length];
    // Symbols of length 0 have no code. Left in the count, they would push up the first code of
    // length 1 and every longer one.
    count[0] = 0;
    unsigned next[16] = {};
    for (unsigned length = 1, code = 0; length < 16; ++length) {
        // The first code of a length follows the last one of the length before, with a bit added.
        // With thirteen lengths of 4 and six of 5, the 4-bit codes are 0 to 12 and the 5-bit ones
        // start at (0 + 13) << 1 = 26 and end at 31, which fills the code exactly.
        code = (code + count[length - 1]) << 1;
        next[length] = code;
    }
    std::vector<unsigned> codes(lengths.size());
    // Equal lengths get rising codes in symbol order, and a symbol without a code keeps 0. Nothing
    // checks that the lengths form a complete code, so the tests can also pass in broken sets.
    for (std::size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i] != 0) codes[i] = next[lengths[i]]++;
    return codes;
}

// A dynamic block header for the given literal/length and distance code lengths, sent one
// length a symbol through a code-length code (`precode`, 19 lengths in symbol order; by
// default a complete one where every symbol can be sent), or as the given code-length symbols
// with their extra bits. Returns the codes of both tables.
struct DynamicCodes {
    // All four are indexed by symbol. The lengths travel with the codes because DeflateBits::Code
    // needs both.
    std::vector<unsigned> litLenLengths, litLen, distanceLengths, distance;
};
using LengthSymbols = std::vector<std::pair<unsigned, unsigned>>;
// Needs at least 257 literal/length lengths and one distance length, as the header stores the
// counts less 257 and less 1. When `lengthSymbols` is given, it alone decides which lengths are
// sent; the counts and the returned codes still come from `litLen` and `distance`.
DynamicCodes DynamicHeader(DeflateBits& bits, std::vector<unsigned> litLen,
                           std::vector<unsigned> distance, LengthSymbols lengthSymbols = {},
                           std::vector<unsigned> precode = {}) {
    // The order in which deflate sends the code-length code's own lengths. The 15 written below
    // means 15 + 4 = 19 of them, so none is left out.
    static const unsigned kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                        11, 4,  12, 3, 13, 2, 14, 1, 15};
    if (precode.empty()) {
        // Symbols 0 to 12 get 4 bits and 13 to 18 get 5: 13/16 + 6/32 = 1, a complete code.
        precode.assign(19, 5);
        std::fill(precode.begin(), precode.begin() + 13, 4u);
    }
    if (lengthSymbols.empty()) {
        for (unsigned length : litLen)
            lengthSymbols.push_back({length, 0});
        for (unsigned length : distance)
            lengthSymbols.push_back({length, 0});
    }
    bits.Field(static_cast<unsigned>(litLen.size()) - 257, 5)
        .Field(static_cast<unsigned>(distance.size()) - 1, 5)
        .Field(15, 4);
    for (unsigned symbol : kOrder)
        bits.Field(precode[symbol], 3);
    std::vector<unsigned> precodeCodes = CanonicalCodes(precode);
    for (auto [symbol, extra] : lengthSymbols) {
        bits.Code(precodeCodes[symbol], precode[symbol]);
        // Only the repeat symbols carry extra bits, right after their code: 2 for symbol 16, 3 for
        // 17 and 7 for 18.
        if (symbol >= 16) bits.Field(extra, symbol == 16 ? 2 : symbol == 17 ? 3 : 7);
    }
    return {litLen, CanonicalCodes(litLen), distance, CanonicalCodes(distance)};
}

// Literal/length lengths where the given symbols have the given lengths, the rest none.
std::vector<unsigned> Lengths(unsigned count, std::vector<std::pair<unsigned, unsigned>> set) {
    std::vector<unsigned> lengths(count, 0);
    for (auto& [symbol, length] : set)
        lengths[symbol] = length;
    return lengths;
}

struct Outcome {
    std::string output;
    Thrown thrown;
};

Outcome Expand(const std::string& stream, std::uint32_t size, bool trailer = false,
               unsigned piece = 1u << 30) {
    // Declared outside the caught call, so whatever was written before an exception is still there
    // to return.
    MemoryIo io(stream, piece);
    DeflateDecoder decoder;
    Thrown thrown = Catch([&] { decoder.Expand(io, size, trailer); });
    return {io.output, thrown};
}

// In the tests below, cause 3 goes with data that breaks the format or fails its checksum, and
// cause 4 with input or a member that ends too soon.
const Thrown kDamaged{"CZLibException", 3};
const Thrown kCut{"CZLibException", 4};

}  // namespace

TEST(DeflateDecoder, StreamsMembersLargerThanItsBufferInPiecesKeepingTheWindow) {
    // Text with matches reaching back the whole window, through buffers far smaller than the
    // member; every output piece is small enough to be checked while it is in the cache.
    std::string data;
    const std::string far = SampleBytes(32768, 1, false);
    for (unsigned k = 0; k < 6; ++k)
        data += far + SampleBytes(5000 + 997 * k, 2 + k, true);
    // The run of one letter compresses to matches of the longest length, 258. In all the member
    // has 196,608 + 44,955 + 90,000 = 331,563 bytes, far above the two small limits.
    data += std::string(70000, 'z') + far.substr(0, 20000);
    for (std::size_t limit : {std::size_t{1000}, std::size_t{40000}, DeflateDecoder::kWholeLimit})
        for (int level : {1, 9})
            for (unsigned piece : {1u << 30, 4093u}) {
                const std::string stream = RawDeflate(data, level);
                MemoryIo io(stream, piece);
                DeflateDecoder decoder(limit);
                EXPECT_EQ(decoder.Expand(io, static_cast<std::uint32_t>(data.size()), false),
                          data.size());
                // Compared as a bool, so a failure does not print both strings, and asserted, so
                // the first mismatch ends the test.
                ASSERT_TRUE(io.output == data) << "limit " << limit << " level " << level;
                // The allowance of 258 is one match of the greatest length, which may start just
                // before a piece is full.
                for (std::size_t n : io.writes)
                    EXPECT_LE(n, DeflateDecoder::kPiece + 258);
                EXPECT_GT(io.writes.size(), data.size() / (DeflateDecoder::kPiece + 258));
            }
}

TEST(DeflateDecoder, DistancesReachNoFurtherBackThanTheMemberEvenWhenItStreams) {
    // 1,500 literals, then a match of 3 at distance 1,500 or 1,501 (code 20, 9 extra bits),
    // through a buffer of the whole member and one that has slid before the match.
    for (std::size_t limit : {std::size_t{1000}, DeflateDecoder::kWholeLimit})
        for (unsigned distance : {1500u, 1501u}) {
            DeflateBits bits;
            bits.Field(1, 1).Field(1, 2);
            for (int i = 0; i < 1500; ++i)
                bits.Fixed('x');
            // Symbol 257 is length 3 without extra bits. Distance code 20 starts at 1025, so the
            // extra bits hold 475 for distance 1,500 and 476 for 1,501, which points one byte
            // before the member's start.
            bits.Fixed(257).Code(20, 5).Field(distance - 1025, 9).Fixed(256);
            MemoryIo io(bits.Stream());
            DeflateDecoder decoder(limit);
            const Thrown thrown = Catch([&] { decoder.Expand(io, 1503, false); });
            if (distance == 1500) {
                EXPECT_EQ(thrown, Thrown{}) << limit;
                EXPECT_EQ(io.output, std::string(1503, 'x')) << limit;
            } else {
                EXPECT_EQ(thrown, kDamaged) << limit;
            }
        }
}

TEST(DeflateDecoder, MatchesOfShortDistancesAndEveryCopyLength) {
    // Each run repeats the random bytes before it at one distance, so the compressor sends it as
    // matches of that distance: the ones below a word, the word-sized steps of longer ones and
    // the tails after them, in a stream long enough for the fast loop.
    std::string data;
    unsigned seed = 1;
    for (unsigned distance : {1u,  2u,  3u,  4u,  5u,  6u,  7u,  8u,  9u,  12u, 15u,
                              16u, 17u, 23u, 24u, 31u, 39u, 40u, 41u, 64u, 300u}) {
        for (unsigned length : {3u,  4u,  6u,  7u,  8u,  9u,  13u,  16u,  17u,  25u, 39u,
                                40u, 41u, 42u, 47u, 48u, 49u, 100u, 257u, 258u, 600u}) {
            // A new seed for each run gives it fresh noise, so that the nearest repeat to match is
            // the run's own period.
            const std::string period = SampleBytes(distance, ++seed, false);
            data += period;
            // Continues the period byte by byte: distance 3 and length 7 turn "abc" into "abc" +
            // "abcabca". The length of 600 is above 258, so it takes more than one match.
            for (unsigned i = 0; i < length; ++i)
                data += period[i % distance];
            // Noise between the runs breaks the repetition, so a match does not carry on into the
            // next run.
            data += SampleBytes(5, ++seed, false);
        }
    }
    for (int level : {1, 9}) {
        const Outcome got =
            Expand(RawDeflate(data, level), static_cast<std::uint32_t>(data.size()));
        EXPECT_EQ(got.thrown, Thrown{}) << level;
        EXPECT_TRUE(got.output == data) << level;
    }
}

TEST(DeflateDecoder, OneDecoderServesMemberAfterMember) {
    DeflateDecoder decoder(50000);
    // The sizes swing around the limit of 50,000, with an empty member among them, so anything
    // left over from a large member would show in the small one after it, and the other way round.
    for (std::size_t size : {300000u, 10u, 120000u, 0u, 1u, 70000u}) {
        const std::string data = SampleBytes(size, static_cast<unsigned>(size), true);
        MemoryIo io(RawDeflate(data, 6));
        decoder.Expand(io, static_cast<std::uint32_t>(size), false);
        EXPECT_TRUE(io.output == data) << size;
    }
}

TEST(DeflateDecoder, HandMadeBlocksAtTheEdgesOfTheFormat) {
    // Literal/length code: 'a', 'b', end of block and length 3 (symbol 257), two bits each.
    const auto abLengths = Lengths(258, {{'a', 2}, {'b', 2}, {256, 2}, {257, 2}});
    auto dynamic = [&](std::vector<unsigned> litLen, std::vector<unsigned> distance, auto&& body) {
        DeflateBits bits;
        bits.Field(1, 1).Field(2, 2);
        DynamicCodes codes = DynamicHeader(bits, litLen, distance);
        body(bits, codes);
        return bits.Stream();
    };
    auto put = [](DeflateBits& bits, const std::vector<unsigned>& lengths,
                  const std::vector<unsigned>& codes,
                  unsigned symbol) { bits.Code(codes[symbol], lengths[symbol]); };
    // Sends "ab" and a match of length 3. The distance code is written as a raw bit, not looked
    // up, so that a code the table does not define can be sent too. With the lone code 0, meaning
    // distance 1, the last 'b' is copied three times: "abbbb". The returned lambda captures by
    // copy because `distanceCode` is gone by the time it runs.
    auto abThenMatch = [&](unsigned distanceCode) {
        return [=](DeflateBits& bits, const DynamicCodes& c) {
            put(bits, c.litLenLengths, c.litLen, 'a');
            put(bits, c.litLenLengths, c.litLen, 'b');
            put(bits, c.litLenLengths, c.litLen, 257);
            bits.Code(distanceCode, 1);
            put(bits, c.litLenLengths, c.litLen, 256);
        };
    };
    auto literalsOnly = [&](DeflateBits& bits, const DynamicCodes& c) {
        put(bits, c.litLenLengths, c.litLen, 'b');
        put(bits, c.litLenLengths, c.litLen, 256);
    };
    auto headerOnly = [](DeflateBits&, const DynamicCodes&) {};
    auto withLengthSymbols = [&](LengthSymbols symbols) {
        DeflateBits bits;
        bits.Field(1, 1).Field(2, 2);
        DynamicHeader(bits, abLengths, {1}, symbols);
        // The zero bytes give the decoder enough to read, so that the bad lengths are what it
        // reports and not the end of the input.
        return bits.Stream() + std::string(8, '\0');
    };
    auto withPrecode = [&](std::vector<unsigned> precode) {
        DeflateBits bits;
        bits.Field(1, 1).Field(2, 2);
        // One length symbol is passed so that DynamicHeader does not send the whole default list
        // through a code that lacks most symbols.
        DynamicHeader(bits, abLengths, {1}, {{0, 0}}, precode);
        return bits.Stream() + std::string(8, '\0');
    };
    // Returns the writer, not its bytes, so that a case can add distance codes and an end of
    // block.
    auto fixed = [](std::vector<unsigned> symbols, bool final = true) {
        DeflateBits bits;
        bits.Field(final, 1).Field(1, 2);
        for (unsigned s : symbols)
            bits.Fixed(s);
        return bits;
    };
    // `check` should be the complement of the length: for "hello" 0xFFFF ^ 5 passes and 0xFFFF ^ 4
    // does not. The block takes 1 + 4 + 5 bytes, so its first 7 hold only "he" of the text.
    auto stored = [](const std::string& bytes, unsigned check) {
        DeflateBits bits;
        bits.Field(1, 1).Field(0, 2).Align();
        bits.Field(static_cast<unsigned>(bytes.size()), 16).Field(check, 16).Bytes(bytes);
        return bits.Stream();
    };
    // Symbol 18 stands for 11 zeros plus its extra bits, here 11 + 127 = 138 each time. The 259
    // are 258 literal/length lengths and one distance length.
    const LengthSymbols overRun = {{18, 127}, {18, 127}};  // 276 zeros for 259 lengths
    std::vector<unsigned> incompletePrecode(19, 0), overfullPrecode(19, 0);
    // Two 2-bit codes use only half of the code space, while the three 1-bit codes below would
    // need one and a half times of it.
    incompletePrecode[0] = incompletePrecode[1] = 2;
    overfullPrecode[0] = overfullPrecode[1] = overfullPrecode[2] = 1;

    struct Case {
        const char* what;
        std::string stream;
        std::uint32_t size;
        Outcome expected;
    };
    // In the fixed-code rows, symbol 258 is length 4 and distance code 0 is distance 1. 'x' and
    // its match would make 5 bytes, but the member size of 4 cuts the copy to "xxxx". Distance
    // code 1 is distance 2, one byte before the start. The rows that write 30 into a count field
    // ask for 257 + 30 = 287 or 1 + 30 = 31 codes, more than the 286 and 30 deflate allows.
    const Case cases[] = {
        {"a lone one-bit distance code", dynamic(abLengths, {1}, abThenMatch(0)), 5, {"abbbb", {}}},
        {"the half the lone code leaves",
         dynamic(abLengths, {1}, abThenMatch(1)),
         5,
         {"ab", kDamaged}},
        {"no distance code, literals only", dynamic(abLengths, {0}, literalsOnly), 1, {"b", {}}},
        {"no distance code, a match", dynamic(abLengths, {0}, abThenMatch(0)), 5, {"ab", kDamaged}},
        {"no end-of-block code",
         dynamic(Lengths(258, {{'a', 1}, {257, 1}}), {1}, headerOnly),
         9,
         {"", kDamaged}},
        {"literal/length code over-subscribed",
         dynamic(Lengths(258, {{'a', 1}, {'b', 1}, {256, 1}}), {1}, headerOnly),
         9,
         {"", kDamaged}},
        {"literal/length code incomplete",
         dynamic(Lengths(258, {{'a', 2}, {256, 2}}), {1}, headerOnly),
         9,
         {"", kDamaged}},
        {"distance code incomplete", dynamic(abLengths, {2, 2, 2}, headerOnly), 9, {"", kDamaged}},
        {"a repeat with nothing before it",
         withLengthSymbols({{16, 0}, {0, 0}}),
         9,
         {"", kDamaged}},
        {"zero lengths past the last one", withLengthSymbols(overRun), 9, {"", kDamaged}},
        {"code-length code incomplete", withPrecode(incompletePrecode), 9, {"", kDamaged}},
        {"code-length code over-subscribed", withPrecode(overfullPrecode), 9, {"", kDamaged}},
        {"287 literal/length codes",
         DeflateBits().Field(1, 1).Field(2, 2).Field(30, 5).Field(0, 5).Field(0, 4).Stream() +
             std::string(20, '\0'),
         9,
         {"", kDamaged}},
        {"31 distance codes",
         DeflateBits().Field(1, 1).Field(2, 2).Field(0, 5).Field(30, 5).Field(0, 4).Stream() +
             std::string(20, '\0'),
         9,
         {"", kDamaged}},
        {"a distance back to the first byte",
         fixed({'x', 258}).Code(0, 5).Fixed(256).Stream(),
         4,
         {"xxxx", {}}},
        {"a distance before the first byte",
         fixed({'x', 258}).Code(1, 5).Fixed(256).Stream(),
         4,
         {"x", kDamaged}},
        {"literal/length symbol 286",
         fixed({'x', 286}).Stream() + std::string(8, '\0'),
         9,
         {"x", kDamaged}},
        {"distance symbol 30",
         fixed({'x', 258}).Code(30, 5).Stream() + std::string(8, '\0'),
         9,
         {"x", kDamaged}},
        {"a block cut before its end", fixed({'x', 'y'}).Stream(), 9, {"xy", kCut}},
        {"the member ends before its block", fixed({'x', 'y', 'z'}).Stream(), 2, {"xy", {}}},
        {"a second block after the member is out",
         fixed({'x', 256}, false).Stream() + std::string(1, '\xff'),
         1,
         {"x", {}}},
        {"a stored block", stored("hello", 0xFFFF ^ 5), 5, {"hello", {}}},
        {"a stored block, check wrong", stored("hello", 0xFFFF ^ 4), 5, {"", kDamaged}},
        {"a stored block cut short", stored("hello", 0xFFFF ^ 5).substr(0, 7), 5, {"he", kCut}},
        {"the reserved block type",
         DeflateBits().Field(1, 1).Field(3, 2).Stream(),
         9,
         {"", kDamaged}},
        {"nothing", "", 9, {"", kCut}},
    };
    // Pieces of one byte make the input run dry between any two bytes, so each case also passes
    // through the decoder's refills.
    for (const Case& c : cases)
        for (unsigned piece : {1u << 30, 1u}) {
            Outcome got = Expand(c.stream, c.size, false, piece);
            EXPECT_EQ(got.thrown, c.expected.thrown) << c.what << " piece " << piece;
            // Output is compared only when nothing was thrown; the text beside kDamaged and kCut
            // shows how far the stream is readable but is not checked.
            if (c.expected.thrown == Thrown{}) {
                EXPECT_EQ(got.output, c.expected.output) << c.what << " piece " << piece;
            }
        }
}

TEST(DeflateDecoder, WithTheTrailerTheStreamMustEndWithinTheMember) {
    const std::string data = SampleBytes(100000, 3, true);
    const std::string stream = ZlibCompress(data, 6).substr(2);  // deflate data and Adler-32
    struct Case {
        const char* what;
        std::uint32_t size;
        bool trailer;
        Thrown expected;
        std::size_t output;
    };
    // With the trailer, a member that fills up before the stream ends is an error; without it,
    // decoding just stops at the member's size. A member larger than the stream is no error: the
    // output is the 100,000 bytes there are.
    const Case cases[] = {
        {"exact", 100000, true, {}, 100000},
        {"member one byte short", 99999, true, kCut, 0},
        {"member one byte short, no trailer", 99999, false, {}, 99999},
        {"member larger than the stream", 100001, true, {}, 100000},
    };
    for (const Case& c : cases) {
        Outcome got = Expand(stream, c.size, c.trailer);
        EXPECT_EQ(got.thrown, c.expected) << c.what;
        if (c.expected == Thrown{}) {
            EXPECT_TRUE(got.output == data.substr(0, c.output)) << c.what;
        }
    }
    std::string badAdler = stream;
    // Flips one bit in the last byte of the Adler-32. The deflate data stays intact, so only the
    // checksum comparison can fail.
    badAdler.back() = static_cast<char>(badAdler.back() ^ 0x10);
    EXPECT_EQ(Expand(badAdler, 100000, true).thrown, kDamaged);
    // Three of the four checksum bytes remain, so the input ends inside the trailer.
    EXPECT_EQ(Expand(stream.substr(0, stream.size() - 1), 100000, true).thrown, kCut);
}

TEST(DeflateDecoder, Adler32) {
    // 1 is the starting value of Adler-32, and a run of no bytes hands it back unchanged.
    EXPECT_EQ(UpdateAdler32(1, nullptr, 0), 1u);
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(UpdateAdler32(1, reinterpret_cast<const unsigned char*>(wiki.data()), wiki.size()),
              0x11E60398u);
    // Long runs of 0xFF, whole and in two parts, where the sums must be reduced in time.
    const std::string ones(100000, '\xff');
    const auto* p = reinterpret_cast<const unsigned char*>(ones.data());
    const std::uint32_t whole = UpdateAdler32(1, p, ones.size());
    // The result for the first part is the start value for the second. From sums just under 65521,
    // a 32-bit sum can take 5,552 bytes of 0xFF before it must be reduced; 5,553 is one more.
    EXPECT_EQ(UpdateAdler32(UpdateAdler32(1, p, 5553), p + 5553, ones.size() - 5553), whole);
    // The reference reduces after each byte in 64 bits, so it cannot overflow. Both sums stay
    // below 65521 and fit the two 16-bit halves of the result.
    EXPECT_EQ(whole, static_cast<std::uint32_t>([&] {
                  std::uint64_t a = 1, b = 0;
                  for (unsigned char c : ones) {
                      a = (a + c) % 65521;
                      b = (b + a) % 65521;
                  }
                  return b << 16 | a;
              }()));
}
