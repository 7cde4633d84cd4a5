#include "archive/lzh_decoder.h"

#include "archive/stream_codec.h"
#include "errors/setup_exceptions.h"

namespace {

[[noreturn]] void ThrowCorruptTable() {
    throw new CMultiFileException(CMultiFileException::corruptTable);
}

constexpr unsigned kWindowMask = LzhDecoder::kWindowSize - 1;
constexpr unsigned kNoSpecialIndex = ~0u;

}  // namespace

void LzhDecoder::Start(StreamCodec* source, std::uint32_t storedSize) {
    source_ = source;
    compressedLeft_ = storedSize;
    bits_ = 0;
    count_ = 0;
    inPos_ = inEnd_ = input_;
    blockLeft_ = 0;
    pendingLength_ = 0;
    copyPosition_ = 0;
}

bool LzhDecoder::FillInput() {
    if (compressedLeft_ == 0) return false;
    unsigned n = compressedLeft_ < kInputSize ? compressedLeft_ : kInputSize;
    unsigned got = source_->ReadBlock(input_, n);
    // A source that delivers nothing has nothing more for this member.
    compressedLeft_ = got == 0 ? 0 : compressedLeft_ - got;
    inPos_ = input_;
    inEnd_ = input_ + got;
    return got > 0;
}

void LzhDecoder::RefillSlow() {
    // Up to 56-63 bits, never 64 while bytes are left: the refill of the symbol loop shifts by
    // the bit count.
    while (count_ <= 55) {
        if (inPos_ == inEnd_ && !FillInput()) {
            // Past the end of the stored bytes every bit is 0.
            count_ = 64;
            return;
        }
        bits_ |= static_cast<std::uint64_t>(*inPos_++) << (56 - count_);
        count_ += 8;
    }
}

unsigned LzhDecoder::Take(unsigned k) {
    if (k == 0) return 0;
    Refill();
    unsigned value = Peek(k);
    Consume(k);
    return value;
}

unsigned LzhDecoder::WalkTree(unsigned node, unsigned tableBits, unsigned symbolCount,
                              std::uint64_t bits) const {
    std::uint64_t mask = std::uint64_t{1} << (63 - tableBits);
    std::uint64_t last = std::uint64_t{1} << (64 - kMaxCodeLength);
    while (node >= symbolCount) {
        if (mask < last) ThrowCorruptTable();
        node = (bits & mask) ? right_[node] : left_[node];
        mask >>= 1;
    }
    return node;
}

void LzhDecoder::StartBlock() {
    // A count of 0 stands for 65536 symbols (the 16-bit count wraps when the first is taken).
    blockLeft_ = Take(16);
    if (blockLeft_ == 0) blockLeft_ = 65536;
    ReadAuxLengths(kCodeLengthCount, 5, 3);
    ReadCharLengths();
    ReadAuxLengths(kPositionCount, 4, kNoSpecialIndex);
    AddLiteralPairs();
}

void LzhDecoder::AddLiteralPairs() {
    constexpr unsigned kBits = kCharTableBits;
    constexpr unsigned kMask = (1u << kBits) - 1;
    // What follows a first code of length `used` depends only on the bits after it, not on the
    // first symbol: one row per length, entry x for the x that the remaining bits spell (with
    // zeros for the bits the table does not know), 0 where no literal code fits.
    std::uint32_t follow[(1u << kBits)];  // rows of 2^(kBits - used) entries, one after another
    unsigned rowStart[kCharTableBits] = {};
    unsigned rows = 0;
    for (unsigned i = 0; i <= kMask;) {
        const std::uint32_t first = charFast_[i];
        const unsigned used = first & kFastLengthMask;
        const unsigned width = used == 0 ? 1u : 1u << (kBits - used);
        if ((first >> kFastSymbolShift) < 256 && used != 0 && used < kBits) {
            if (rowStart[used] == 0) {
                rowStart[used] = rows + 1;  // 0 marks a row not made yet
                for (unsigned x = 0; x < width; ++x) {
                    const std::uint32_t second = charFast_[x << used];
                    const unsigned both = used + (second & kFastLengthMask);
                    const bool fits = (second >> kFastSymbolShift) < 256 &&
                                      (second & kFastLengthMask) != 0 && both <= kBits;
                    follow[rows + x] = fits ? (second >> kFastSymbolShift) << 16 | both << 24 : 0;
                }
                rows += width;
            }
            const std::uint32_t* row = follow + rowStart[used] - 1;
            for (unsigned x = 0; x < width; ++x)
                charFast_[i + x] = first | row[x];
        }
        i += width;
    }
}

void LzhDecoder::ReadAuxLengths(unsigned symbolCount, unsigned countBits, unsigned specialIndex) {
    unsigned n = Take(countBits);
    if (n == 0) {
        unsigned only = Take(countBits);
        if (only >= symbolCount) ThrowCorruptTable();
        for (unsigned i = 0; i < symbolCount; ++i)
            auxLength_[i] = 0;
        for (unsigned e = 0; e < (1u << kAuxTableBits); ++e) {
            auxTable_[e] = static_cast<std::uint16_t>(only);
            auxFast_[e] = only << kFastSymbolShift;
        }
        return;
    }
    if (n > symbolCount) ThrowCorruptTable();
    unsigned i = 0;
    while (i < n) {
        Refill();
        unsigned c = Peek(3);
        if (c == 7) {
            // 7 and one more for every 1-bit after the top three, up to a 0-bit.
            std::uint64_t rest = ~(bits_ << 3);
            unsigned ones = static_cast<unsigned>(__builtin_clzll(rest | 1));
            c = 7 + ones;
            if (c > kMaxCodeLength) ThrowCorruptTable();
            Consume(c - 3);
        } else {
            Consume(3);
        }
        auxLength_[i++] = static_cast<std::uint8_t>(c);
        if (i == specialIndex) {
            unsigned zeros = Take(2);
            // The special index is 3 of 19 symbols, so the run always fits.
            while (zeros-- > 0 && i < symbolCount)
                auxLength_[i++] = 0;
        }
    }
    while (i < symbolCount)
        auxLength_[i++] = 0;
    MakeTable(symbolCount, auxLength_, kAuxTableBits, auxTable_, auxFast_);
}

void LzhDecoder::ReadCharLengths() {
    unsigned n = Take(9);
    if (n == 0) {
        unsigned only = Take(9);
        if (only >= kCharCount) ThrowCorruptTable();
        for (std::uint8_t& length : charLength_)
            length = 0;
        for (unsigned e = 0; e < (1u << kCharTableBits); ++e) {
            charTable_[e] = static_cast<std::uint16_t>(only);
            charFast_[e] = only << kFastSymbolShift;
        }
        return;
    }
    if (n > kCharCount) ThrowCorruptTable();
    unsigned i = 0;
    while (i < n) {
        Refill();
        unsigned c = auxTable_[Peek(kAuxTableBits)];
        if (c >= kCodeLengthCount) c = WalkTree(c, kAuxTableBits, kCodeLengthCount, bits_);
        Consume(auxLength_[c]);
        if (c > 2) {
            charLength_[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        unsigned run = c == 0 ? 1 : c == 1 ? Take(4) + 3 : Take(9) + 20;
        if (run > kCharCount - i) ThrowCorruptTable();
        while (run-- > 0)
            charLength_[i++] = 0;
    }
    while (i < kCharCount)
        charLength_[i++] = 0;
    MakeTable(kCharCount, charLength_, kCharTableBits, charTable_, charFast_);
}

void LzhDecoder::Decode(unsigned n, unsigned char* window) {
    unsigned r = 0;
    while (pendingLength_ > 0) {
        --pendingLength_;
        window[r++] = window[copyPosition_];
        copyPosition_ = static_cast<std::uint16_t>((copyPosition_ + 1) & kWindowMask);
        if (r == n) return;
    }
    while (r < n) {
        if (blockLeft_ == 0) StartBlock();
        Refill();
        r = DecodeFast(n, window, r);
        if (blockLeft_ != 0) r = DecodeRun(n, window, r);
    }
}

inline unsigned LzhDecoder::TakeSymbol(std::uint32_t entry, std::uint64_t& bits,
                                       unsigned& count) const {
    unsigned s = (entry >> kFastSymbolShift) & 0x7FF;
    unsigned used = entry & kFastLengthMask;
    if (s >= kCharCount) {
        s = WalkTree(s, kCharTableBits, kCharCount, bits);
        used = charLength_[s];
    }
    bits <<= used;
    count -= used;
    return s;
}

inline unsigned LzhDecoder::TakeDistance(std::uint64_t& bits, unsigned& count) const {
    const unsigned entry = auxFast_[bits >> (64 - kAuxTableBits)];
    unsigned j = entry >> kFastSymbolShift;
    unsigned used = entry & kFastLengthMask;
    if (j >= kPositionCount) {
        j = WalkTree(j, kAuxTableBits, kPositionCount, bits);
        used = auxLength_[j];
    }
    bits <<= used;
    count -= used;
    if (j <= 1) return j;
    const unsigned distance = (1u << (j - 1)) + static_cast<unsigned>(bits >> (65 - j));
    bits <<= j - 1;
    count -= j - 1;
    return distance;
}

unsigned LzhDecoder::DecodeRun(unsigned n, unsigned char* window, unsigned r) {
    // The bit reader lives in locals here: a store into the window may alias any member, which
    // would otherwise be reloaded after every output byte.
    std::uint64_t bits = bits_;
    unsigned count = count_;
    const unsigned char* pos = inPos_;
    const unsigned char* const end = inEnd_;
    std::uint32_t blockLeft = blockLeft_;

    // One symbol, a distance code and its extra bits take at most 44 bits; a refill leaves at
    // least 56, so at the top of each step at least 12 are left, enough for the table lookup.
    // The refill runs beside that lookup (it changes only bits below the valid ones), which keeps
    // it off the path from one symbol to the next.
    for (;;) {
        unsigned entry = charFast_[bits >> (64 - kCharTableBits)] & 0xFFFF;
        if (end - pos >= 8) {
            bits |= LoadBigEndian64(pos) >> count;
            pos += (63 - count) >> 3;
            count |= 56;
        } else if (count < 44) {
            break;  // the slow refill takes over
        }
        --blockLeft;
        const unsigned s = TakeSymbol(entry, bits, count);
        if (s < 256) {
            window[r++] = static_cast<unsigned char>(s);
        } else {
            unsigned length = s - 253;
            unsigned distance = TakeDistance(bits, count);
            unsigned copy = n - r < length ? n - r : length;
            unsigned from = CopyMatch(window, r, distance, copy);
            r += copy;
            if (copy < length) {
                // The chunk is full; the rest of the match starts the next one.
                pendingLength_ = static_cast<std::int32_t>(length - copy);
                copyPosition_ = static_cast<std::uint16_t>((from + copy) & kWindowMask);
                break;
            }
        }
        if (r == n || blockLeft == 0) break;
    }
    bits_ = bits;
    count_ = count;
    inPos_ = pos;
    blockLeft_ = blockLeft;
    return r;
}

unsigned LzhDecoder::DecodeFast(unsigned n, unsigned char* window, unsigned r) {
    if (n < kFastRoom) return r;
    const unsigned last = n - kFastRoom;  // the fast steps start at or before this position
    std::uint64_t bits = bits_;
    unsigned count = count_;
    const unsigned char* pos = inPos_;
    const unsigned char* const end = inEnd_;
    std::uint32_t blockLeft = blockLeft_;

    while (r <= last && blockLeft >= 2) {
        std::uint32_t entry = charFast_[bits >> (64 - kCharTableBits)];
        if (end - pos >= 8) {
            bits |= LoadBigEndian64(pos) >> count;
            pos += (63 - count) >> 3;
            count |= 56;
        } else if (count < 44) {
            break;
        }
        unsigned s = (entry >> kFastSymbolShift) & 0x7FF;
        if (s < 256) {
            // One literal, or two: the second is written either way and overwritten by the next
            // symbol when the entry holds one only.
            const unsigned both = entry >> 24;
            window[r] = static_cast<unsigned char>(s);
            window[r + 1] = static_cast<unsigned char>(entry >> 16);
            const unsigned step = both != 0 ? 2 : 1;
            const unsigned used = both != 0 ? both : entry & kFastLengthMask;
            r += step;
            blockLeft -= step;
            bits <<= used;
            count -= used;
            continue;
        }
        --blockLeft;
        s = TakeSymbol(entry, bits, count);
        if (s < 256) {
            window[r++] = static_cast<unsigned char>(s);
            continue;
        }
        const unsigned length = s - 253;
        const unsigned distance = TakeDistance(bits, count);
        const unsigned from = (r - distance - 1) & kWindowMask;
        if (distance >= 7 && from + length + 8 <= kWindowSize) {
            // Eight bytes at a time, past the match's end by up to seven: those bytes lie before
            // n and are written again by the symbols that follow.
            const unsigned char* in = window + from;
            unsigned char* out = window + r;
            for (unsigned k = 0; k < length; k += 8)
                std::memcpy(out + k, in + k, 8);
        } else {
            CopyMatch(window, r, distance, length);
        }
        r += length;
    }
    bits_ = bits;
    count_ = count;
    inPos_ = pos;
    blockLeft_ = blockLeft;
    return r;
}

unsigned LzhDecoder::CopyMatch(unsigned char* window, unsigned r, unsigned distance,
                               unsigned copy) {
    unsigned from = (r - distance - 1) & kWindowMask;
    unsigned char* out = window + r;
    if (distance >= 7 && from + copy <= kWindowSize) {
        // Source and destination are 8 or more bytes apart and the source does not wrap: eight
        // bytes at a time read nothing this copy has written.
        const unsigned char* in = window + from;
        unsigned k = 0;
        for (; k + 8 <= copy; k += 8)
            std::memmove(out + k, in + k, 8);
        for (; k < copy; ++k)
            out[k] = in[k];
    } else {
        for (unsigned k = 0; k < copy; ++k)
            out[k] = window[(from + k) & kWindowMask];
    }
    return from;
}
