// DeflateDecoder: expands DEFLATE data (the compressed form inside a zlib stream) pulled from a
// source, into an output buffer that holds a whole member up to kWholeLimit bytes; a larger one
// streams through the same buffer, which then keeps the last 32 KiB as the window. The output is
// handed on in pieces of kPiece bytes as it is made, so whatever checks it (the entry CRC) reads
// it while it is still in the cache.
//
// All state lives in the one object, and its tables are built in place (the fixed codes once, in
// the constructor); one decoder serves any number of members. Nothing in the stream is trusted:
// code lengths, repeat counts, block lengths and distances are all checked, and bits read past
// the end of the source are noticed before they are used. A damaged stream throws
// CZLibException dataError, a cut one bufferError, as zlib's inflate would answer them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class DeflateDecoder {
  public:
    // Where the stored bytes come from and where the expanded ones go.
    class Io {
      public:
        virtual ~Io() = default;
        // Up to `count` bytes; 0 only when the source has no more.
        virtual unsigned Read(unsigned char* buffer, unsigned count) = 0;
        virtual void Write(const unsigned char* data, std::size_t count) = 0;
    };

    static constexpr std::size_t kWholeLimit = std::size_t{8} << 20;
    static constexpr std::size_t kPiece = std::size_t{128} << 10;
    // The decoder reads its source in refills of up to this many bytes.
    static constexpr unsigned kInputSize = 65536;

    // `wholeLimit` is the largest member expanded in one buffer (tests make it small).
    explicit DeflateDecoder(std::size_t wholeLimit = kWholeLimit);
    DeflateDecoder(const DeflateDecoder&) = delete;
    DeflateDecoder& operator=(const DeflateDecoder&) = delete;

    // Expands one stream of a member of `size` bytes and returns the bytes written: `size`, or
    // fewer when the stream ends before. With `zlibTrailer` false it stops as soon as `size`
    // bytes are out (a later check answers for the rest). With it true it reads on to the end of
    // the stream, which may then make no more output (bufferError), and checks the Adler-32 that
    // follows (dataError).
    std::uint32_t Expand(Io& io, std::uint32_t size, bool zlibTrailer);

  private:
    using Bits = std::size_t;  // the bit buffer: a machine word
    static constexpr unsigned kWordBits = sizeof(Bits) * 8;
    static constexpr std::size_t kWindow = 32768;
    static constexpr std::size_t kSlack = 64;   // room for the word copies beyond a match
    static constexpr unsigned kFastInput = 32;  // input bytes the fast loop needs at hand

    // Table entries: bits 0-7 the bits a symbol takes (its code and its extra bits), 8-11 its
    // code's length, 16-31 its value (a literal, a base length or distance, a subtable's start);
    // for a subtable link, bits 8-11 are the subtable's index bits instead.
    using Entry = std::uint32_t;
    static constexpr Entry kLiteral = 1u << 15;
    static constexpr Entry kSubtable = 1u << 14;
    static constexpr Entry kEndOfBlock = 1u << 13;
    static constexpr Entry kInvalid = 1u << 12;
    static constexpr unsigned kLitLenBits = 11;
    static constexpr unsigned kDistanceBits = 8;
    static constexpr unsigned kPrecodeBits = 7;
    // The most entries a complete code can need with those index bits (288 symbols of at most
    // 15 bits for 11 bits, 32 for 8).
    static constexpr unsigned kLitLenEntries = 2342;
    static constexpr unsigned kDistanceEntries = 402;
    enum class Alphabet { litLen, distance, precode };

    // Builds the table of the code given by `lengths`; false when they form no code that a
    // stream may use (over-subscribed, or incomplete beyond a lone one-bit code or no code).
    static bool BuildTable(Alphabet alphabet, const std::uint8_t* lengths, unsigned count,
                           unsigned tableBits, Entry* table, unsigned capacity);
    void ReadDynamicTables();
    void CopyStoredBlock();
    // Decodes one block with the given tables, to its end or (without the trailer) to where
    // the member is complete.
    void DecodeBlock(const Entry* litLen, const Entry* distance);
    // Puts one byte out on the slow path; false when the member is complete.
    bool PutByte(unsigned char byte);
    void MakeRoom();  // at the end of the buffer: hands it on and keeps the window
    void HandOn();    // hands on what was made since the last piece
    std::size_t Made() const { return done_ + static_cast<std::size_t>(out_ - handed_); }

    // ---- Bit input, least significant bit first ----
    void FillInput();
    void RefillSlow();
    Bits TakeBits(unsigned n);  // slow path: n (at most 16) bits, checked against the end
    void Consume(unsigned n) {
        bits_ >>= n;
        count_ -= n;
    }
    void CheckNotPastEnd() const;

    std::size_t wholeLimit_;
    Io* io_ = nullptr;
    bool trailer_ = false;
    std::uint32_t size_ = 0;

    std::unique_ptr<unsigned char[]> input_;
    const unsigned char* in_ = nullptr;
    const unsigned char* inEnd_ = nullptr;
    bool sourceDry_ = false;
    Bits bits_ = 0;
    unsigned count_ = 0;
    unsigned phantom_ = 0;  // zero bits added past the end of the source

    std::unique_ptr<unsigned char[]> output_;
    std::size_t outputCapacity_ = 0;
    unsigned char* out_ = nullptr;
    unsigned char* outEnd_ = nullptr;       // end of the buffer's room, or of the member
    unsigned char* windowStart_ = nullptr;  // the oldest byte a distance may reach
    unsigned char* handed_ = nullptr;       // what is before it has been handed on
    std::size_t done_ = 0;                  // bytes handed on before handed_
    std::uint32_t adler_ = 1;

    Entry litLen_[kLitLenEntries];
    Entry distance_[kDistanceEntries];
    Entry precode_[1u << kPrecodeBits];
    Entry fixedLitLen_[kLitLenEntries];
    Entry fixedDistance_[kDistanceEntries];
};

// Continues an Adler-32 over `size` bytes.
std::uint32_t UpdateAdler32(std::uint32_t adler, const unsigned char* data, std::size_t size);
