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
    while (count_ <= 56) {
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

unsigned LzhDecoder::WalkTree(unsigned node, unsigned tableBits, unsigned symbolCount) const {
    std::uint64_t mask = std::uint64_t{1} << (63 - tableBits);
    std::uint64_t last = std::uint64_t{1} << (64 - kMaxCodeLength);
    while (node >= symbolCount) {
        if (mask < last) ThrowCorruptTable();
        node = (bits_ & mask) ? right_[node] : left_[node];
        mask >>= 1;
    }
    return node;
}

void LzhDecoder::StartBlock() {
    blockLeft_ = static_cast<std::uint16_t>(Take(16));
    ReadAuxLengths(kCodeLengthCount, 5, 3);
    ReadCharLengths();
    ReadAuxLengths(kPositionCount, 4, kNoSpecialIndex);
}

void LzhDecoder::ReadAuxLengths(unsigned symbolCount, unsigned countBits, unsigned specialIndex) {
    unsigned n = Take(countBits);
    if (n == 0) {
        unsigned only = Take(countBits);
        if (only >= symbolCount) ThrowCorruptTable();
        for (unsigned i = 0; i < symbolCount; ++i)
            auxLength_[i] = 0;
        for (std::uint16_t& entry : auxTable_)
            entry = static_cast<std::uint16_t>(only);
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
    MakeTable(symbolCount, auxLength_, kAuxTableBits, auxTable_);
}

void LzhDecoder::ReadCharLengths() {
    unsigned n = Take(9);
    if (n == 0) {
        unsigned only = Take(9);
        if (only >= kCharCount) ThrowCorruptTable();
        for (std::uint8_t& length : charLength_)
            length = 0;
        for (std::uint16_t& entry : charTable_)
            entry = static_cast<std::uint16_t>(only);
        return;
    }
    if (n > kCharCount) ThrowCorruptTable();
    unsigned i = 0;
    while (i < n) {
        Refill();
        unsigned c = auxTable_[Peek(kAuxTableBits)];
        if (c >= kCodeLengthCount) c = WalkTree(c, kAuxTableBits, kCodeLengthCount);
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
    MakeTable(kCharCount, charLength_, kCharTableBits, charTable_);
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
        if (source_->IsCancelled()) return;
        if (blockLeft_ == 0) StartBlock();
        --blockLeft_;

        // One refill covers a symbol, a distance code and its extra bits (at most 44 bits).
        Refill();
        unsigned s = charTable_[Peek(kCharTableBits)];
        if (s >= kCharCount) s = WalkTree(s, kCharTableBits, kCharCount);
        Consume(charLength_[s]);
        if (s < 256) {
            window[r++] = static_cast<unsigned char>(s);
            continue;
        }

        unsigned length = s - 253;
        unsigned j = auxTable_[Peek(kAuxTableBits)];
        if (j >= kPositionCount) j = WalkTree(j, kAuxTableBits, kPositionCount);
        Consume(auxLength_[j]);
        unsigned distance = j;
        if (j > 1) {
            distance = (1u << (j - 1)) + Peek(j - 1);
            Consume(j - 1);
        }

        unsigned from = (r - distance - 1) & kWindowMask;
        unsigned copy = n - r < length ? n - r : length;
        if (from + copy <= kWindowSize && (from >= r || from + copy <= r)) {
            // No wrap and no byte of this copy is read after it was written.
            std::memmove(window + r, window + from, copy);
        } else {
            for (unsigned k = 0; k < copy; ++k)
                window[r + k] = window[(from + k) & kWindowMask];
        }
        r += copy;
        if (copy < length) {
            pendingLength_ = static_cast<std::int32_t>(length - copy);
            copyPosition_ = static_cast<std::uint16_t>((from + copy) & kWindowMask);
        }
    }
}
