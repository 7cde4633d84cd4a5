#include "archive/deflate_decoder.h"

#include <algorithm>
#include <cstring>

#include "errors/setup_exceptions.h"

namespace {

[[noreturn]] void ThrowDamaged() {
    throw new CZLibException(CZLibException::dataError);
}
[[noreturn]] void ThrowCut() {
    throw new CZLibException(CZLibException::bufferError);
}

constexpr unsigned kMaxCodeLength = 15;
constexpr unsigned kMaxMatch = 258;
constexpr unsigned kEndOfBlockSymbol = 256;

// Base values and extra bits of the length symbols 257-285 and the distance symbols 0-29.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of the code-length code.
constexpr std::uint8_t kPrecodeOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                            11, 4,  12, 3, 13, 2, 14, 1, 15};

// The bits of each byte in reverse order.
struct ByteReversal {
    std::uint8_t table[256];
    constexpr ByteReversal() : table() {
        for (unsigned i = 0; i < 256; ++i)
            for (unsigned bit = 0; bit < 8; ++bit)
                if (i & 1u << bit) table[i] |= static_cast<std::uint8_t>(0x80u >> bit);
    }
};
constexpr ByteReversal kByteReversal;

// The low `length` bits of `code` (at most 16) in reverse order.
unsigned Reverse(unsigned code, unsigned length) {
    const unsigned reversed =
        kByteReversal.table[code & 0xFF] << 8 | kByteReversal.table[code >> 8 & 0xFF];
    return reversed >> (16 - length);
}

template <typename T>
constexpr T Mask(unsigned n) {
    return (T{1} << n) - 1;
}

}  // namespace

std::uint32_t UpdateAdler32(std::uint32_t adler, const unsigned char* data, std::size_t size) {
    // 5552 bytes is the most that can be summed before b could pass 2^32.
    constexpr std::uint32_t kModulus = 65521;
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = adler & 0xFFFF;
    std::uint32_t b = adler >> 16;
    while (size > 0) {
        std::size_t n = size < kRun ? size : kRun;
        size -= n;
        for (; n >= 4; n -= 4, data += 4) {
            a += data[0];
            b += a;
            a += data[1];
            b += a;
            a += data[2];
            b += a;
            a += data[3];
            b += a;
        }
        for (; n > 0; --n) {
            a += *data++;
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
    }
    return b << 16 | a;
}

DeflateDecoder::DeflateDecoder(std::size_t wholeLimit)
    : wholeLimit_(wholeLimit), input_(new unsigned char[kInputSize]) {
    std::uint8_t lengths[288];
    std::memset(lengths, 8, 144);
    std::memset(lengths + 144, 9, 112);
    std::memset(lengths + 256, 7, 24);
    std::memset(lengths + 280, 8, 8);
    BuildTable(Alphabet::litLen, lengths, 288, kLitLenBits, fixedLitLen_, kLitLenEntries);
    std::memset(lengths, 5, 32);
    BuildTable(Alphabet::distance, lengths, 32, kDistanceBits, fixedDistance_, kDistanceEntries);
}

bool DeflateDecoder::BuildTable(Alphabet alphabet, const std::uint8_t* lengths, unsigned count,
                                unsigned tableBits, Entry* table, unsigned capacity) {
    unsigned lengthCount[kMaxCodeLength + 1] = {};
    for (unsigned i = 0; i < count; ++i)
        ++lengthCount[lengths[i]];
    lengthCount[0] = 0;
    int left = 1;
    unsigned maxLength = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
        left = left * 2 - static_cast<int>(lengthCount[length]);
        if (left < 0) return false;  // over-subscribed
        if (lengthCount[length] != 0) maxLength = length;
    }
    // An incomplete code is allowed only for literals and lengths or distances, and there only
    // as a lone one-bit code or (distances) as no code at all, for a block of literals; the
    // entries no code reaches stay invalid, one bit long.
    if (left > 0 && (alphabet == Alphabet::precode ||
                     !(maxLength == 1 || (maxLength == 0 && alphabet == Alphabet::distance))))
        return false;
    const unsigned rootSize = 1u << tableBits;
    // The root table grows by doubling: entries [0, window) are the table of a code of as many
    // bits as the window's, so its copy above it repeats each code under every bit that follows.
    // Codes of each length are then placed once, where nothing shorter reached.
    unsigned window = 1;
    auto widen = [&](unsigned size) {
        for (; window < size; window <<= 1)
            std::memcpy(table + window, table, window * sizeof(Entry));
    };
    if (left > 0) {
        table[0] = table[1] = kInvalid | 1u << 8 | 1u;
        window = 2;
    }

    // The symbols in canonical order: by code length, then by symbol.
    unsigned offset[kMaxCodeLength + 2] = {};
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        offset[length + 1] = offset[length] + lengthCount[length];
    std::uint16_t sorted[288];
    for (unsigned symbol = 0; symbol < count; ++symbol)
        if (lengths[symbol] != 0)
            sorted[offset[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);

    unsigned remaining[kMaxCodeLength + 1];
    std::memcpy(remaining, lengthCount, sizeof remaining);
    unsigned code = 0;  // the next code, most significant bit first
    unsigned next = rootSize;
    unsigned subPrefix = ~0u;
    unsigned subStart = 0;
    unsigned subBits = 0;
    unsigned index = 0;
    for (unsigned length = 1; length <= maxLength; ++length, code <<= 1) {
        widen(1u << std::min(length, tableBits));
        for (unsigned k = 0; k < lengthCount[length]; ++k, ++code) {
            const unsigned symbol = sorted[index++];
            Entry entry;
            unsigned extra = 0;
            if (alphabet == Alphabet::precode) {
                entry = symbol << 16;
            } else if (alphabet == Alphabet::distance) {
                if (symbol < 30) {
                    extra = kDistanceExtra[symbol];
                    entry = static_cast<Entry>(kDistanceBase[symbol]) << 16;
                } else {
                    entry = kInvalid;
                }
            } else if (symbol < kEndOfBlockSymbol) {
                entry = kLiteral | symbol << 16;
            } else if (symbol == kEndOfBlockSymbol) {
                entry = kEndOfBlock;
            } else if (symbol < 286) {
                extra = kLengthExtra[symbol - 257];
                entry = static_cast<Entry>(kLengthBase[symbol - 257]) << 16;
            } else {
                entry = kInvalid;
            }
            entry |= length << 8 | (length + extra);

            // The stream sends codes most significant bit first; the tables are indexed by
            // the bits as they arrive.
            const unsigned reversed = Reverse(code, length);
            if (length <= tableBits) {
                table[reversed] = entry;
            } else {
                const unsigned prefix = reversed & (rootSize - 1);
                if (prefix != subPrefix) {
                    // A new subtable, as deep as the codes under this prefix need.
                    unsigned bits = length - tableBits;
                    int room = 1 << bits;
                    while (bits + tableBits < maxLength) {
                        room -= static_cast<int>(remaining[bits + tableBits]);
                        if (room <= 0) break;
                        ++bits;
                        room <<= 1;
                    }
                    if (next + (1u << bits) > capacity) return false;
                    subPrefix = prefix;
                    subStart = next;
                    subBits = bits;
                    next += 1u << bits;
                    table[prefix] = kSubtable | subStart << 16 | subBits << 8 | tableBits;
                }
                for (unsigned i = reversed >> tableBits; i < (1u << subBits);
                     i += 1u << (length - tableBits))
                    table[subStart + i] = entry;
            }
            --remaining[length];
        }
    }
    widen(rootSize);
    return true;
}

// ---- Bit input ----

void DeflateDecoder::FillInput() {
    if (sourceDry_) return;
    const std::size_t keep = static_cast<std::size_t>(inEnd_ - in_);
    unsigned char* buffer = input_.get();
    std::memmove(buffer, in_, keep);
    in_ = buffer;
    unsigned char* end = buffer + keep;
    while (end < buffer + kInputSize) {
        const unsigned got = io_->Read(end, static_cast<unsigned>(buffer + kInputSize - end));
        if (got == 0) {
            sourceDry_ = true;
            break;
        }
        end += got;
    }
    inEnd_ = end;
}

void DeflateDecoder::RefillSlow() {
    while (count_ < kWordBits - 8) {
        if (in_ == inEnd_) FillInput();
        if (in_ != inEnd_)
            bits_ |= static_cast<Bits>(*in_++) << count_;
        else
            phantom_ += 8;  // a zero byte past the end, noticed once it is used
        count_ += 8;
    }
}

void DeflateDecoder::CheckNotPastEnd() const {
    // The phantom bits are the last ones of the buffer: once fewer bits are left than there are
    // phantom ones, a symbol has used some.
    if (count_ < phantom_) ThrowCut();
}

DeflateDecoder::Bits DeflateDecoder::TakeBits(unsigned n) {
    if (count_ < n) RefillSlow();
    const Bits value = bits_ & Mask<Bits>(n);
    Consume(n);
    CheckNotPastEnd();
    return value;
}

// ---- Output ----

void DeflateDecoder::HandOn() {
    const std::size_t n = static_cast<std::size_t>(out_ - handed_);
    if (n == 0) return;
    io_->Write(handed_, n);
    if (trailer_) adler_ = UpdateAdler32(adler_, handed_, n);
    done_ += n;
    handed_ = out_;
}

void DeflateDecoder::MakeRoom() {
    HandOn();
    // The window: the last 32 KiB, or all there is of a member shorter than that.
    const std::size_t keep = std::min(kWindow, done_);
    unsigned char* buffer = output_.get();
    std::memmove(buffer + kWindow - keep, out_ - keep, keep);
    out_ = buffer + kWindow;
    windowStart_ = out_ - keep;
    handed_ = out_;
    const std::size_t room = std::min<std::size_t>(size_, wholeLimit_);
    outEnd_ = out_ + std::min<std::size_t>(room, size_ - done_);
}

bool DeflateDecoder::PutByte(unsigned char byte) {
    if (out_ == outEnd_) {
        if (Made() == size_) {
            if (!trailer_) return false;
            ThrowCut();  // more output than the member holds
        }
        MakeRoom();
    }
    *out_++ = byte;
    return true;
}

// ---- Blocks ----

void DeflateDecoder::ReadDynamicTables() {
    const unsigned litLenCount = static_cast<unsigned>(TakeBits(5)) + 257;
    const unsigned distanceCount = static_cast<unsigned>(TakeBits(5)) + 1;
    const unsigned precodeCount = static_cast<unsigned>(TakeBits(4)) + 4;
    if (litLenCount > 286 || distanceCount > 30) ThrowDamaged();
    std::uint8_t precodeLengths[19] = {};
    for (unsigned i = 0; i < precodeCount; ++i)
        precodeLengths[kPrecodeOrder[i]] = static_cast<std::uint8_t>(TakeBits(3));
    if (!BuildTable(Alphabet::precode, precodeLengths, 19, kPrecodeBits, precode_,
                    1u << kPrecodeBits))
        ThrowDamaged();

    std::uint8_t lengths[286 + 30];
    const unsigned total = litLenCount + distanceCount;
    for (unsigned n = 0; n < total;) {
        if (count_ < kPrecodeBits) RefillSlow();
        const Entry entry = precode_[bits_ & Mask<Bits>(kPrecodeBits)];
        Consume(entry & 0xFF);
        CheckNotPastEnd();
        const unsigned symbol = entry >> 16;
        if (symbol < 16) {
            lengths[n++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat;
        if (symbol == 16) {
            if (n == 0) ThrowDamaged();  // nothing to repeat
            value = lengths[n - 1];
            repeat = 3 + static_cast<unsigned>(TakeBits(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<unsigned>(TakeBits(3));
        } else {
            repeat = 11 + static_cast<unsigned>(TakeBits(7));
        }
        if (repeat > total - n) ThrowDamaged();
        std::memset(lengths + n, value, repeat);
        n += repeat;
    }
    if (lengths[kEndOfBlockSymbol] == 0) ThrowDamaged();  // a block that could never end
    if (!BuildTable(Alphabet::litLen, lengths, litLenCount, kLitLenBits, litLen_, kLitLenEntries) ||
        !BuildTable(Alphabet::distance, lengths + litLenCount, distanceCount, kDistanceBits,
                    distance_, kDistanceEntries))
        ThrowDamaged();
}

void DeflateDecoder::CopyStoredBlock() {
    Consume(count_ & 7);
    const unsigned length = static_cast<unsigned>(TakeBits(16));
    const unsigned check = static_cast<unsigned>(TakeBits(16));
    if ((length ^ check) != 0xFFFF) ThrowDamaged();
    unsigned left = length;
    // The whole bytes still in the bit buffer first, then straight from the input.
    while (left > 0 && count_ >= 8) {
        if (!PutByte(static_cast<unsigned char>(TakeBits(8)))) return;
        --left;
    }
    if (count_ == 0) bits_ = 0;  // bits loaded ahead belong to bytes now copied directly
    while (left > 0) {
        if (in_ == inEnd_) {
            FillInput();
            if (in_ == inEnd_) ThrowCut();
        }
        if (out_ == outEnd_) {
            if (Made() == size_) {
                if (!trailer_) return;
                ThrowCut();
            }
            MakeRoom();
        }
        std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(inEnd_ - in_));
        n = std::min(n, static_cast<std::size_t>(outEnd_ - out_));
        n = std::min(n, kPiece - static_cast<std::size_t>(out_ - handed_));
        std::memcpy(out_, in_, n);
        out_ += n;
        in_ += n;
        left -= static_cast<unsigned>(n);
        if (static_cast<std::size_t>(out_ - handed_) >= kPiece) HandOn();
    }
}

namespace {

template <typename Bits>
Bits LoadWord(const unsigned char* p) {
    Bits v;
    std::memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = sizeof v == 8 ? static_cast<Bits>(__builtin_bswap64(v)) : __builtin_bswap32(v);
#endif
    return v;
}

// Copies a match of `length` bytes from `dist` bytes back. May write up to 40 bytes past the
// match's end (the fast loop keeps that much room); returns the match's end.
inline unsigned char* CopyMatch(unsigned char* out, std::size_t dist, unsigned length) {
    const unsigned char* from = out - dist;
    unsigned char* const end = out + length;
    if (dist >= 8) {
        // Words: five cover a match of up to 40 bytes with no branch, the rest eight a step.
        // Each word is read before the bytes it overlaps are written, and a distance of eight
        // or more never reads a byte of the same word.
        std::memcpy(out, from, 8);
        std::memcpy(out + 8, from + 8, 8);
        std::memcpy(out + 16, from + 16, 8);
        std::memcpy(out + 24, from + 24, 8);
        std::memcpy(out + 32, from + 32, 8);
        out += 40;
        from += 40;
        while (out < end) {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        }
    } else if (dist == 1) {
        const std::uint64_t run = 0x0101010101010101ull * *from;
        do {
            std::memcpy(out, &run, 8);
            out += 8;
        } while (out < end);
    } else {
        // Distances 2-7: the first eight bytes one at a time make the pattern, which then
        // repeats as a word every whole number of periods that fits in eight bytes.
        static constexpr unsigned char kStep[8] = {0, 0, 8, 6, 8, 5, 6, 7};
        for (int i = 0; i < 8; ++i)
            out[i] = from[i];
        std::uint64_t pattern;
        std::memcpy(&pattern, out, 8);
        const unsigned step = kStep[dist];
        for (out += step; out < end; out += step)
            std::memcpy(out, &pattern, 8);
    }
    return end;
}

}  // namespace

void DeflateDecoder::DecodeBlock(const Entry* litLen, const Entry* distance) {
    constexpr Bits kLitLenMask = Mask<Bits>(kLitLenBits);
    constexpr Bits kDistanceMask = Mask<Bits>(kDistanceBits);
    constexpr unsigned kShiftMask = kWordBits - 1;
    for (;;) {
        if (static_cast<std::size_t>(inEnd_ - in_) < kFastInput) FillInput();

        // The fast loop: while the input holds what any step can take and the output room for
        // the longest match, with no check of either per symbol. It
        // works on locals, which the byte stores cannot be taken to change.
        const std::size_t room = static_cast<std::size_t>(outEnd_ - out_);
        const std::size_t pieceLeft = kPiece - static_cast<std::size_t>(out_ - handed_);
        unsigned char* out = out_;
        unsigned char* const fastEnd =
            out + std::min(room > kMaxMatch ? room - kMaxMatch : 0, pieceLeft);
        const unsigned char* in = in_;
        const unsigned char* const inLimit =
            inEnd_ - std::min<std::ptrdiff_t>(inEnd_ - in_, kFastInput);
        const unsigned char* const windowStart = windowStart_;
        Bits bits = bits_;
        // Only the low byte of `count` is the number of bits held: symbols are taken by
        // subtracting their whole entry, whose low byte is the bits they take (never more than
        // are held, so nothing borrows from above it).
        unsigned count = count_;
        bool endOfBlock = false;
        // Tops the bit buffer up to at least kWordBits - 8 bits with one word load: the bits
        // above those held are the input's next ones, so or-ing the word over them is harmless.
        auto refill = [&] {
            bits |= LoadWord<Bits>(in) << (count & kShiftMask);
            in += (kShiftMask - (count & kShiftMask)) >> 3;
            count |= kWordBits - 8;
        };
        auto consume = [&](Entry e) {
            bits >>= e & kShiftMask;
            count -= e;
        };
        // A length's or distance's value: its base and the extra bits after its code.
        auto value = [](Entry e, Bits taken) {
            return (e >> 16) +
                   static_cast<unsigned>((taken & Mask<Bits>(e & 0xFF)) >> ((e >> 8) & 15));
        };
        if (out < fastEnd && in < inLimit) {
            // The entry of the next symbol is looked up in the root table before the refill
            // that follows it (the refill adds bits above those the lookup used), so the two
            // run side by side; a subtable is followed once the bits are there.
            refill();
            Entry entry = litLen[bits & kLitLenMask];
            do {
                if (entry & kLiteral) {
                    // A literal of the root table takes at most kLitLenBits bits: three fit
                    // in a refill of 56 bits with the lookup after them, one in 24.
                    consume(entry);
                    *out++ = static_cast<unsigned char>(entry >> 16);
                    entry = litLen[bits & kLitLenMask];
                    if (kWordBits == 64 && (entry & kLiteral)) {
                        consume(entry);
                        *out++ = static_cast<unsigned char>(entry >> 16);
                        entry = litLen[bits & kLitLenMask];
                        if (entry & kLiteral) {
                            consume(entry);
                            *out++ = static_cast<unsigned char>(entry >> 16);
                            entry = litLen[bits & kLitLenMask];
                        }
                    }
                    refill();
                    continue;
                }
                // Here at least kWordBits - 8 bits are held.
                if (entry & kSubtable) {
                    entry = litLen[(entry >> 16) +
                                   ((bits >> kLitLenBits) & Mask<Bits>((entry >> 8) & 15))];
                    if (entry & kLiteral) {
                        consume(entry);
                        *out++ = static_cast<unsigned char>(entry >> 16);
                        entry = litLen[bits & kLitLenMask];
                        refill();
                        continue;
                    }
                }
                if (entry & (kEndOfBlock | kInvalid)) {
                    if (entry & kInvalid) ThrowDamaged();
                    consume(entry);
                    endOfBlock = true;
                    break;
                }
                // A length (at most 20 bits) and its distance (at most 28): both fit in 56
                // bits; 24 bits need a refill after the length and one within the distance.
                const unsigned length = value(entry, bits);
                consume(entry);
                if (kWordBits < 64) refill();
                entry = distance[bits & kDistanceMask];
                if (entry & kSubtable)
                    entry = distance[(entry >> 16) +
                                     ((bits >> kDistanceBits) & Mask<Bits>((entry >> 8) & 15))];
                if (entry & kInvalid) ThrowDamaged();
                std::size_t dist;
                if (kWordBits == 64) {
                    dist = value(entry, bits);
                    consume(entry);
                } else {
                    const unsigned codeLength = (entry >> 8) & 15;
                    bits >>= codeLength;
                    count -= codeLength;
                    refill();
                    const unsigned extra = (entry & 0xFF) - codeLength;
                    dist = (entry >> 16) + static_cast<std::size_t>(bits & Mask<Bits>(extra));
                    bits >>= extra;
                    count -= extra;
                }
                if (dist > static_cast<std::size_t>(out - windowStart)) ThrowDamaged();
                refill();
                entry = litLen[bits & kLitLenMask];
                out = CopyMatch(out, dist, length);
            } while (out < fastEnd && in < inLimit);
            // The entry looked up last is looked up again on the next pass.
        }
        out_ = out;
        in_ = in;
        bits_ = bits;
        count_ = count & 0xFF;
        if (endOfBlock) return;
        if (static_cast<std::size_t>(out_ - handed_) >= kPiece) {
            HandOn();
            continue;
        }

        // One symbol on the slow path: every bit checked against the end of the source, every
        // byte against the end of the room and of the member.
        if (!trailer_ && Made() == size_) return;
        RefillSlow();
        Entry entry = litLen[bits_ & kLitLenMask];
        if (entry & kSubtable)
            entry =
                litLen[(entry >> 16) + ((bits_ >> kLitLenBits) & Mask<Bits>((entry >> 8) & 15))];
        const unsigned codeLength = (entry >> 8) & 15;
        Consume(codeLength);
        CheckNotPastEnd();
        if (entry & kInvalid) ThrowDamaged();
        if (entry & kLiteral) {
            if (!PutByte(static_cast<unsigned char>(entry >> 16))) return;
            continue;
        }
        if (entry & kEndOfBlock) return;
        const unsigned length =
            (entry >> 16) + static_cast<unsigned>(TakeBits((entry & 0xFF) - codeLength));
        RefillSlow();
        entry = distance[bits_ & kDistanceMask];
        if (entry & kSubtable)
            entry = distance[(entry >> 16) +
                             ((bits_ >> kDistanceBits) & Mask<Bits>((entry >> 8) & 15))];
        const unsigned distanceCodeLength = (entry >> 8) & 15;
        Consume(distanceCodeLength);
        CheckNotPastEnd();
        if (entry & kInvalid) ThrowDamaged();
        const std::size_t dist =
            (entry >> 16) + static_cast<std::size_t>(TakeBits((entry & 0xFF) - distanceCodeLength));
        if (dist > static_cast<std::size_t>(out_ - windowStart_)) ThrowDamaged();
        for (unsigned i = 0; i < length; ++i)
            if (!PutByte(out_[-static_cast<std::ptrdiff_t>(dist)])) return;
    }
}

std::uint32_t DeflateDecoder::Expand(Io& io, std::uint32_t size, bool zlibTrailer) {
    io_ = &io;
    size_ = size;
    trailer_ = zlibTrailer;
    adler_ = 1;
    in_ = inEnd_ = input_.get();
    sourceDry_ = false;
    bits_ = 0;
    count_ = 0;
    phantom_ = 0;
    const std::size_t room = std::min<std::size_t>(size, wholeLimit_);
    const std::size_t need = kWindow + room + kSlack;
    if (outputCapacity_ < need) {
        output_.reset();
        output_.reset(new unsigned char[need]);
        outputCapacity_ = need;
    }
    out_ = output_.get() + kWindow;
    windowStart_ = out_;
    handed_ = out_;
    done_ = 0;
    outEnd_ = out_ + room;

    // Without the trailer, a member complete inside a block ends the expansion there.
    bool final = false;
    while (!final && (trailer_ || Made() != size_)) {
        final = TakeBits(1) != 0;
        const unsigned type = static_cast<unsigned>(TakeBits(2));
        if (type == 0) {
            CopyStoredBlock();
        } else if (type == 1) {
            DecodeBlock(fixedLitLen_, fixedDistance_);
        } else if (type == 2) {
            ReadDynamicTables();
            DecodeBlock(litLen_, distance_);
        } else {
            ThrowDamaged();  // the reserved block type
        }
    }
    HandOn();
    if (trailer_) {
        Consume(count_ & 7);
        std::uint32_t stored = 0;
        for (int i = 0; i < 4; ++i)
            stored = stored << 8 | static_cast<std::uint32_t>(TakeBits(8));
        if (stored != adler_) ThrowDamaged();
    }
    io_ = nullptr;
    return static_cast<std::uint32_t>(done_);
}
