// The decoder of the LZH method lh5: LZ77 over an 8192-byte dictionary with match lengths 3 to 256,
// whose literals/lengths, code lengths and distances are coded with static canonical Huffman codes
// sent at the start of every block.
//
// All state lives in this one struct. Stored bytes come from the codec's ReadBlock in blocks of up
// to 4096 bytes, never more than the member's stored size; past the end the decoder reads zero
// bits (a truncated member is then caught by the entry CRC). Every count, length and symbol taken
// from the data is checked against its alphabet before it indexes a table: inconsistent tables
// throw CMultiFileException cause 4.
#pragma once

#include <cstdint>
#include <cstring>

class StreamCodec;

class LzhDecoder {
  public:
    static constexpr unsigned kDictionarySize = 8192;  // the farthest a match reaches back
    // The output ring: the decoder writes into it and matches read from it. Larger than the
    // dictionary, so that each call hands the file a large block.
    static constexpr unsigned kWindowSize = 65536;
    static constexpr unsigned kCharCount = 510;  // 256 literals and 254 match lengths
    static constexpr unsigned kCodeLengthCount = 19;
    static constexpr unsigned kPositionCount = 14;
    static constexpr unsigned kCharTableBits = 12;
    static constexpr unsigned kAuxTableBits = 8;
    static constexpr unsigned kMaxCodeLength = 16;
    static constexpr unsigned kInputSize = 4096;

    // Starts decoding `storedSize` bytes pulled through `source`'s ReadBlock.
    void Start(StreamCodec* source, std::uint32_t storedSize);
    // Writes the next `n` (at most kWindowSize) output bytes into window[0..n-1]. `window` is
    // the same kWindowSize-byte array on every call of one member: matches refer back into it,
    // with positions taken modulo its size.
    void Decode(unsigned n, unsigned char* window);

    // Builds (lzh_decoder_table.cpp) the lookup table of `tableBits` bits for the canonical code
    // given by `lengths` (0 = unused symbol, at most 16); codes longer than the table go into the
    // child arrays as trees whose nodes are numbered from `symbolCount` upward. All lengths 0 give
    // a table of 0. Throws CMultiFileException cause 4 unless the lengths form a complete prefix
    // code. `fast` receives the same table with each symbol's code length beside it (see
    // charFast_).
    void MakeTable(unsigned symbolCount, const std::uint8_t* lengths, unsigned tableBits,
                   std::uint16_t* table, std::uint32_t* fast);

  private:
    static std::uint64_t LoadBigEndian64(const unsigned char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        v = __builtin_bswap64(v);
#endif
        return v;
    }

    // ---- Bit input: the next undecoded bits sit at the top of bits_, MSB first. ----
    void Refill() {
        if (count_ > 56) return;
        if (inEnd_ - inPos_ >= 8) {
            std::uint64_t v = LoadBigEndian64(inPos_);
            // The bytes below the valid bits are the stream's next bits; OR-ing them in again
            // on the next refill changes nothing.
            bits_ |= v >> count_;
            inPos_ += (63 - count_) >> 3;
            count_ |= 56;
        } else {
            RefillSlow();
        }
    }
    void RefillSlow();
    bool FillInput();
    // The top k bits (1 <= k <= 16); needs a refill first.
    unsigned Peek(unsigned k) const {
        return static_cast<unsigned>(bits_ >> (64 - k));
    }
    void Consume(unsigned k) {
        bits_ <<= k;
        count_ -= k;
    }
    // Refills, then takes k bits (0 <= k <= 16).
    unsigned Take(unsigned k);
    // Walks the tree below table entry `node` with the bits of `bits` after its top `tableBits`.
    unsigned WalkTree(unsigned node, unsigned tableBits, unsigned symbolCount,
                      std::uint64_t bits) const;

    void StartBlock();
    // Decodes symbols into window[r..n-1] until the chunk is full, the block ends or the input
    // buffer runs low; needs at least 56 bits in the bit reader. Returns the new r.
    unsigned DecodeRun(unsigned n, unsigned char* window, unsigned r);
    // The same while a whole match and two literals fit before n and the block has two symbols
    // left, which spares the loop the checks of a chunk end: literals come two at a time from
    // one lookup where both codes fit the table, and matches are copied whole. Returns the new r,
    // at most kFastRoom bytes short of n or with the block (nearly) done or the input low.
    unsigned DecodeFast(unsigned n, unsigned char* window, unsigned r);
    static constexpr unsigned kFastRoom = 256 + 8;
    // Adds to each entry of charFast_ whose code is a literal the literal that follows it, when
    // that one's code fits in the rest of the entry's bits too.
    void AddLiteralPairs();
    // Copies `copy` bytes of a match at `distance` to window[r]; returns the source position.
    // The character symbol whose charFast_ entry is `entry`, from the bits of the symbol loop's
    // locals (which it advances).
    unsigned TakeSymbol(std::uint32_t entry, std::uint64_t& bits, unsigned& count) const;
    // The distance value of a match, from the bits of the symbol loop's locals (which it advances).
    unsigned TakeDistance(std::uint64_t& bits, unsigned& count) const;
    static unsigned CopyMatch(unsigned char* window, unsigned r, unsigned distance, unsigned copy);
    static constexpr unsigned kFastLengthMask = 0x1F;
    static constexpr unsigned kFastSymbolShift = 5;
    void ReadAuxLengths(unsigned symbolCount, unsigned countBits, unsigned specialIndex);
    void ReadCharLengths();

    StreamCodec* source_ = nullptr;
    std::uint64_t bits_ = 0;
    unsigned count_ = 0;  // valid bits in bits_
    const unsigned char* inPos_ = nullptr;
    const unsigned char* inEnd_ = nullptr;
    std::uint32_t compressedLeft_ = 0;  // stored bytes not yet pulled from the source

    std::uint32_t blockLeft_ = 0;  // symbols still to decode in the current block (1-65536)
    std::int32_t pendingLength_ = 0;
    std::uint16_t copyPosition_ = 0;

    std::uint8_t charLength_[kCharCount];
    std::uint8_t auxLength_[kCodeLengthCount];
    std::uint16_t charTable_[1u << kCharTableBits];
    std::uint16_t auxTable_[1u << kAuxTableBits];
    // The lookup tables again with each symbol's code length beside it (symbol << 5 | length in
    // the low 16 bits), so that a symbol takes one load; tree roots have length 0. An entry of
    // charFast_ whose code is a literal may hold a second literal in bits 16-23 and the length of
    // both codes in bits 24-28 (AddLiteralPairs).
    std::uint32_t charFast_[1u << kCharTableBits];
    std::uint32_t auxFast_[1u << kAuxTableBits];
    std::uint16_t left_[2 * kCharCount - 1];
    std::uint16_t right_[2 * kCharCount - 1];
    unsigned char input_[kInputSize];
};
