// The encoder of the LZH method lh5, the counterpart of LzhDecoder: LZ77 over an 8192-byte window
// with match lengths 3 to 256, the symbols of each block coded with canonical Huffman codes whose
// code lengths open the block.
//
// Two parses. The lazy one finds matches through hash chains of three-byte prefixes and takes a
// match only when the next position offers no longer one. The optimal one collects, for every
// position of a chunk of 16 KB, the nearest match of each length (a binary tree of the window's
// positions per four-byte hash, and the nearest three-byte match), and in the same pass takes the
// cheapest path through the chunk by bit prices from the paths of the chunks before (each chunk's
// counts weigh twice its predecessor's; a stream's first chunk takes a second path, priced by its
// first). It writes about 2% less than the lazy parse and takes two to three times as long. A
// match of 32 bytes or more is taken whole. Symbols gather in a buffer of one block's capacity;
// when it is full (and at the end), the encoder cuts a block off where two blocks promise fewer
// bits than one, so that a change of statistics starts a block of its own. All state lives in
// this one struct (about 1.6 MB: allocate it on the heap). Streams are limited to the format's
// 32-bit sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "archive/lzh_bit_writer.h"

enum class LzhParse { lazy, optimal };

class LzhEncoder {
  public:
    static constexpr unsigned kWindowSize = 8192;
    static constexpr unsigned kMinMatch = 3;
    static constexpr unsigned kMaxMatch = 256;
    static constexpr unsigned kCharCount = 510;  // 256 literals and 254 match lengths
    static constexpr unsigned kCodeLengthCount = 19;
    static constexpr unsigned kPositionCount = 14;
    static constexpr unsigned kMaxCodeLength = 16;
    static constexpr unsigned kMaxBlockSymbols = 65535;

    explicit LzhEncoder(LzhParse parse = LzhParse::lazy);
    LzhEncoder(const LzhEncoder&) = delete;
    LzhEncoder& operator=(const LzhEncoder&) = delete;

    // Encodes the next `size` bytes of the input, appending finished stream bytes to *out.
    void Write(const void* data, std::size_t size, std::string* out);
    // Encodes what is left and appends the rest of the stream to *out. The encoder then starts
    // a new stream.
    void Finish(std::string* out);

    // The whole stream for `size` bytes (empty for empty input).
    static std::string Encode(const void* data, std::size_t size, LzhParse parse = LzhParse::lazy);

    // Huffman code lengths (at most 16) for the `count` frequencies: 0 for unused symbols, all 0
    // when fewer than two symbols are used. Returns the number of used symbols.
    static unsigned MakeLengths(const std::uint32_t* frequency, unsigned count,
                                std::uint8_t* lengths);

  private:
    // Input: absolute stream positions; the buffer holds [bufferStart_, inputEnd_).
    static constexpr unsigned kBufferSize = 1u << 17;
    static constexpr unsigned kBufferPadding = 16;
    // Positions are encoded only while this many bytes follow them, until Finish.
    static constexpr unsigned kLookahead = kMaxMatch + 8;
    static constexpr unsigned kHashBits = 15;
    static constexpr unsigned kWindowMask = kWindowSize - 1;
    // An empty chain slot: a position more than a window before any position of the stream (the
    // distance test of the chain walk fails for it).
    static constexpr std::uint32_t kNoPosition = 0u - (kWindowSize + 1);
    // The number of equal leading bytes of a and b, at most `limit`.
    static unsigned MatchLength(const unsigned char* a, const unsigned char* b, unsigned limit) {
        unsigned length = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        for (; length + 8 <= limit; length += 8) {
            std::uint64_t x;
            std::uint64_t y;
            std::memcpy(&x, a + length, 8);
            std::memcpy(&y, b + length, 8);
            if (x != y) return length + static_cast<unsigned>(__builtin_ctzll(x ^ y)) / 8;
        }
#endif
        while (length < limit && a[length] == b[length])
            ++length;
        return length;
    }

    const unsigned char* At(std::uint32_t position) const {
        return buffer_ + (position - bufferStart_);
    }
    void Reset();
    void Slide();
    void Process(bool final);
    std::uint32_t Insert(std::uint32_t position);

    // ---- The optimal parse (lzh_optimal_parse.cpp) ----
    static constexpr unsigned kChunk = 1u << 14;
    static constexpr unsigned kMatchCapacity = kChunk * 8;
    static constexpr std::uint32_t kSkipped = 0x80000000u;
    static constexpr unsigned kPriceLanes = 4;
    // A cost holds its last step in its low bits, as 256 less the step's length, so that the
    // path compares price and step at once and keeps the longest step of equal price. The price
    // of a chunk (at most 2^22 sixteenths of a bit: 16 bits a byte) leaves room above them.
    static constexpr unsigned kStepBits = 8;
    static constexpr std::int32_t kStepMask = (1 << kStepBits) - 1;
    // A match this long is taken whole: the positions it covers are only entered, and the path
    // offers it at its full length alone.
    static constexpr unsigned kWholeMatch = 32;
    struct Match {
        std::uint16_t length;
        std::uint16_t distance;
    };
    void ProcessOptimal(bool final);
    void ParseChunk(unsigned n);
    void CollectMatches(unsigned n);
    void ShortestPath(unsigned n);
    void StartPath(unsigned n);
    void RelaxLiteral(unsigned i);
    void RelaxMatches(unsigned i, unsigned first, unsigned last);
    unsigned TracePath(unsigned n);
    void PricesFromPath(unsigned steps);
    void MakeOffers();
    unsigned FindMatch(std::uint32_t position, std::uint32_t candidate, unsigned best,
                       unsigned limit, std::uint32_t* distance) const;
    // ---- Its match finder ----
    static constexpr unsigned kHash3Bits = 14;
    static constexpr unsigned kTreeMask = 2 * kWindowSize - 1;
    // Tree nodes visited per position (deeper walks find nearer matches more often), the nodes a
    // position inside a long match visits (it only has to be entered), and the most matches a
    // position can have: the three-byte one and one from each node.
    static constexpr unsigned kTreeDepth = 16;
    static constexpr unsigned kEnterDepth = 8;
    static constexpr unsigned kEnterCompare = 64;  // bytes an entering walk compares at most
    static constexpr unsigned kMaxTreeMatches = kTreeDepth + 1;
    // Enters the position (at least three bytes before the input's end) and writes its matches
    // of growing length, each cut to `clip` (at least kMinMatch), at the nearest distance found;
    // returns their number. `out` needs room for kMaxTreeMatches.
    unsigned TreeMatches(std::uint32_t position, unsigned clip, Match* out);
    // Only enters the position.
    void TreeEnter(std::uint32_t position);
    template <bool kReport>
    unsigned WalkTree(std::uint32_t position, Match* out, unsigned count, unsigned best);

    // ---- Symbols and blocks ----
    void AddLiteral(unsigned char byte) {
        symbols_[symbolCount_++] = byte;
        if (symbolCount_ == kMaxBlockSymbols) FlushSymbols(false);
    }
    void AddMatch(unsigned length, std::uint32_t distance) {
        symbols_[symbolCount_++] = distance << 9 | (length + 253);
        if (symbolCount_ == kMaxBlockSymbols) FlushSymbols(false);
    }
    static unsigned PositionCode(std::uint32_t distance) {
        return distance == 0 ? 0 : 32 - static_cast<unsigned>(__builtin_clz(distance));
    }
    // Writes blocks of the gathered symbols: all of them when `final`, else at least one block.
    void FlushSymbols(bool final);
    // The length of the next block of the `count` symbols from `from`, and its counts of
    // characters and positions (kSymbolCounts of them).
    static constexpr unsigned kSymbolCounts = kCharCount + kPositionCount;
    unsigned ChooseBlockEnd(unsigned from, unsigned count, std::uint32_t* blockCounts) const;
    // c * log2(c) of the smaller symbol counts, which the choice of a block's end weighs many
    // times a block.
    static constexpr unsigned kWeightedLogs = 4096;
    double weightedLog_[kWeightedLogs];
    void WriteBlock(unsigned from, unsigned to, const std::uint32_t* counts);

    // ---- Code tables (lzh_code_length_builder.cpp) ----
    // Builds the three codes for the frequencies; returns the bits of the block header and the
    // symbols (with their distance bits).
    std::uint64_t BuildCodes(const std::uint32_t* charFrequency,
                             const std::uint32_t* positionFrequency);
    void WriteTables();
    void WriteAuxLengths(const std::uint8_t* lengths, unsigned count, unsigned countBits,
                         unsigned specialIndex, unsigned single);
    static unsigned AuxLengthsBits(const std::uint8_t* lengths, unsigned count,
                                   unsigned specialIndex);
    static void MakeCodes(const std::uint8_t* lengths, unsigned count, std::uint16_t* codes);

    LzhParse parse_;
    // Input and match finder.
    unsigned char buffer_[kBufferSize + kBufferPadding];
    std::uint32_t bufferStart_ = 0;
    std::uint32_t position_ = 0;  // next position to encode
    std::uint32_t inputEnd_ = 0;
    // The latest position of each hash (three bytes for the lazy parse, four for the tree), and
    // the lazy parse's chains.
    std::uint32_t head_[1u << kHashBits];
    std::uint32_t previous_[kWindowSize];
    // The optimal parse: the latest position of each three-byte hash, the tree (two children of
    // each position of the last two windows, positions below and above it), the matches of each
    // position of the chunk (kSkipped: a position inside a long match, not searched), the
    // cheapest cost to each position with its last step, the path's ends and distances, the bit
    // prices (1/16 bit) of characters and of positions with their extra bits, and the prices of
    // characters as costs of a step of their length. The path prices match lengths kPriceLanes
    // at once, reading that far past the last length into padding.
    std::uint32_t head3_[1u << kHash3Bits];
    std::uint32_t tree_[2 * (kTreeMask + 1)];
    Match matches_[kMatchCapacity];
    std::uint32_t matchStart_[kChunk + 1];
    std::int32_t cost_[kChunk + 1 + kPriceLanes];
    std::uint16_t path_[kChunk];
    std::uint16_t pathDistance_[kChunk];
    std::uint32_t charPrice_[kCharCount];
    std::int32_t offer_[kCharCount + kPriceLanes];
    std::uint32_t positionPrice_[kPositionCount];
    // The decaying use counts of the paths so far that the prices come from.
    std::uint32_t charWeight_[kCharCount];
    std::uint32_t positionWeight_[kPositionCount];
    // The lazy step: a match found at position_ - 1, waiting for the search at position_.
    bool literalPending_ = false;
    unsigned pendingLength_ = 0;
    std::uint32_t pendingDistance_ = 0;

    // Symbols of the blocks not yet written: a literal byte or a match length symbol in the low
    // 9 bits, the distance value above.
    std::uint32_t symbols_[kMaxBlockSymbols];
    unsigned symbolCount_ = 0;

    // The codes of the block being written.
    std::uint8_t charLength_[kCharCount];
    std::uint16_t charCode_[kCharCount];
    unsigned charSingle_ = 0;  // the one symbol when charUsed_ < 2
    unsigned charUsed_ = 0;
    std::uint8_t positionLength_[kPositionCount];
    std::uint16_t positionCode_[kPositionCount];
    unsigned positionSingle_ = 0;
    unsigned positionUsed_ = 0;
    // The character code lengths as code-length symbols (0-2 zero runs with extra bits, 3-18
    // lengths 1-16), and the code of those symbols.
    std::uint8_t runSymbol_[kCharCount];
    std::uint16_t runExtra_[kCharCount];
    unsigned runCount_ = 0;
    unsigned charLengthCount_ = 0;  // character lengths sent (the last used symbol + 1)
    std::uint8_t lengthLength_[kCodeLengthCount];
    std::uint16_t lengthCode_[kCodeLengthCount];
    unsigned lengthSingle_ = 0;
    unsigned lengthUsed_ = 0;

    LzhBitWriter bits_;
};
