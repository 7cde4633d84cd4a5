// Code tables of the lh5 encoder: Huffman code lengths limited to 16 bits, canonical codes as the
// decoder builds them, and the three code-length tables that open every block.
#include <algorithm>

#include "archive/lzh_encoder.h"

namespace {

constexpr unsigned kNoSpecialIndex = ~0u;
constexpr unsigned kShortRunSymbol = 1;  // 3-18 zero lengths, 4 extra bits
constexpr unsigned kLongRunSymbol = 2;   // 20-531 zero lengths, 9 extra bits

unsigned RunExtraBits(unsigned symbol) {
    return symbol == kShortRunSymbol ? 4 : symbol == kLongRunSymbol ? 9 : 0;
}

// Calls put(value, bits) for each field of a code-length table of the auxiliary kind (the
// code-length code and the position code): the count, then 3 bits per length below 7, longer
// ones as 7 in unary; after the `specialIndex`-th length a 2-bit count of zero lengths that
// follow it (at most 3) and are not sent.
template <typename Put>
void ForEachAuxField(const std::uint8_t* lengths, unsigned count, unsigned countBits,
                     unsigned specialIndex, Put put) {
    unsigned n = count;
    while (n > 0 && lengths[n - 1] == 0)
        --n;
    put(n, countBits);
    for (unsigned i = 0; i < n;) {
        unsigned length = lengths[i++];
        if (length < 7)
            put(length, 3);
        else
            put(((1u << (length - 4)) - 1) << 1, length - 3);  // 111, then length-7 ones, a 0
        if (i == specialIndex) {
            unsigned zeros = 0;
            while (zeros < 3 && i < n && lengths[i] == 0) {
                ++zeros;
                ++i;
            }
            put(zeros, 2);
        }
    }
}

// The one used symbol of a code with fewer than two, or 0.
unsigned SingleSymbol(const std::uint32_t* frequency, unsigned count) {
    for (unsigned s = 0; s < count; ++s)
        if (frequency[s] != 0) return s;
    return 0;
}

}  // namespace

unsigned LzhEncoder::MakeLengths(const std::uint32_t* frequency, unsigned count,
                                 std::uint8_t* lengths) {
    unsigned order[kCharCount];
    unsigned used = 0;
    for (unsigned s = 0; s < count; ++s) {
        lengths[s] = 0;
        if (frequency[s] != 0) order[used++] = s;
    }
    if (used < 2) return used;
    std::sort(order, order + used, [frequency](unsigned a, unsigned b) {
        return frequency[a] != frequency[b] ? frequency[a] < frequency[b] : a < b;
    });

    // Moffat and Katajainen's in-place Huffman construction over the ascending frequencies. The
    // first pass pairs the two lightest of leaves and internal nodes, leaving in a[] the weights
    // of unpaired nodes and the parent of each paired one; the second turns parents into depths;
    // the third hands out leaf depths level by level.
    std::uint32_t a[kCharCount];
    for (unsigned i = 0; i < used; ++i)
        a[i] = frequency[order[i]];
    a[0] += a[1];
    unsigned root = 0;
    unsigned leaf = 2;
    for (unsigned next = 1; next < used - 1; ++next) {
        if (leaf >= used || a[root] < a[leaf]) {
            a[next] = a[root];
            a[root++] = next;
        } else {
            a[next] = a[leaf++];
        }
        if (leaf >= used || (root < next && a[root] < a[leaf])) {
            a[next] += a[root];
            a[root++] = next;
        } else {
            a[next] += a[leaf++];
        }
    }
    a[used - 2] = 0;
    for (unsigned next = used - 2; next-- > 0;)
        a[next] = a[a[next]] + 1;
    unsigned available = 1;
    unsigned depth = 0;
    int node = static_cast<int>(used) - 2;
    int slot = static_cast<int>(used) - 1;
    while (available > 0) {
        unsigned inner = 0;
        while (node >= 0 && a[node] == depth) {
            ++inner;
            --node;
        }
        while (available > inner) {
            a[slot--] = depth;
            --available;
        }
        available = 2 * inner;
        ++depth;
    }

    // Leaves deeper than 16 move up to 16; the code is then over-full by some units of 2^-16.
    // Each step takes one leaf off level 16 and hangs it, with the leaf it displaces, one level
    // below the deepest shorter leaf: one unit less, the same number of leaves.
    unsigned levelCount[kMaxCodeLength + 1] = {};
    for (unsigned i = 0; i < used; ++i)
        ++levelCount[std::min<std::uint32_t>(a[i], kMaxCodeLength)];
    std::uint32_t kraft = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        kraft += levelCount[length] << (kMaxCodeLength - length);
    for (; kraft > 1u << kMaxCodeLength; --kraft) {
        --levelCount[kMaxCodeLength];
        for (unsigned length = kMaxCodeLength - 1; length > 0; --length) {
            if (levelCount[length] != 0) {
                --levelCount[length];
                levelCount[length + 1] += 2;
                break;
            }
        }
    }
    // The most frequent symbols get the shortest codes.
    unsigned k = used;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        for (unsigned c = levelCount[length]; c > 0; --c)
            lengths[order[--k]] = static_cast<std::uint8_t>(length);
    return used;
}

void LzhEncoder::MakeCodes(const std::uint8_t* lengths, unsigned count, std::uint16_t* codes) {
    unsigned levelCount[kMaxCodeLength + 1] = {};
    for (unsigned s = 0; s < count; ++s)
        ++levelCount[lengths[s]];
    std::uint32_t start[kMaxCodeLength + 1];
    std::uint32_t code = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
        start[length] = code;
        code += levelCount[length] << (kMaxCodeLength - length);
    }
    for (unsigned s = 0; s < count; ++s) {
        unsigned length = lengths[s];
        // An unused symbol, or the one of a single-value code, is written as no bits.
        codes[s] = 0;
        if (length == 0) continue;
        codes[s] = static_cast<std::uint16_t>(start[length] >> (kMaxCodeLength - length));
        start[length] += 1u << (kMaxCodeLength - length);
    }
}

unsigned LzhEncoder::AuxLengthsBits(const std::uint8_t* lengths, unsigned count,
                                    unsigned specialIndex) {
    unsigned total = 0;
    ForEachAuxField(lengths, count, 0, specialIndex,
                    [&](unsigned, unsigned bits) { total += bits; });
    return total;
}

void LzhEncoder::WriteAuxLengths(const std::uint8_t* lengths, unsigned count, unsigned countBits,
                                 unsigned specialIndex, unsigned single) {
    if (single != ~0u) {
        // One value for every symbol, which then costs no bits.
        bits_.Put(0, countBits);
        bits_.Put(single, countBits);
        return;
    }
    ForEachAuxField(lengths, count, countBits, specialIndex,
                    [this](unsigned value, unsigned bits) { bits_.Put(value, bits); });
}

std::uint64_t LzhEncoder::BuildCodes(const std::uint32_t* charFrequency,
                                     const std::uint32_t* positionFrequency) {
    charUsed_ = MakeLengths(charFrequency, kCharCount, charLength_);
    charSingle_ = SingleSymbol(charFrequency, kCharCount);
    positionUsed_ = MakeLengths(positionFrequency, kPositionCount, positionLength_);
    positionSingle_ = SingleSymbol(positionFrequency, kPositionCount);

    // The character lengths as code-length symbols: zero runs of 1-2 as single zeros, 3-18 and
    // 20 or more with a count, 19 as a zero and a run of 18.
    runCount_ = 0;
    charLengthCount_ = 0;
    std::uint32_t lengthFrequency[kCodeLengthCount] = {};
    auto run = [&](unsigned symbol, unsigned extra) {
        runSymbol_[runCount_] = static_cast<std::uint8_t>(symbol);
        runExtra_[runCount_++] = static_cast<std::uint16_t>(extra);
        ++lengthFrequency[symbol];
    };
    if (charUsed_ >= 2) {
        unsigned n = kCharCount;
        while (charLength_[n - 1] == 0)
            --n;
        charLengthCount_ = n;
        for (unsigned i = 0; i < n;) {
            if (charLength_[i] != 0) {
                run(charLength_[i++] + 2u, 0);
                continue;
            }
            unsigned zeros = 1;
            while (i + zeros < n && charLength_[i + zeros] == 0)
                ++zeros;
            i += zeros;
            if (zeros <= 2) {
                while (zeros-- > 0)
                    run(0, 0);
            } else if (zeros <= 18) {
                run(kShortRunSymbol, zeros - 3);
            } else if (zeros == 19) {
                run(0, 0);
                run(kShortRunSymbol, 15);
            } else {
                run(kLongRunSymbol, zeros - 20);
            }
        }
    }
    lengthUsed_ = MakeLengths(lengthFrequency, kCodeLengthCount, lengthLength_);
    lengthSingle_ = SingleSymbol(lengthFrequency, kCodeLengthCount);

    std::uint64_t total = 16;
    total += lengthUsed_ < 2 ? 10 : 5 + AuxLengthsBits(lengthLength_, kCodeLengthCount, 3);
    if (charUsed_ < 2) {
        total += 18;
    } else {
        total += 9;
        for (unsigned i = 0; i < runCount_; ++i)
            total += lengthLength_[runSymbol_[i]] + RunExtraBits(runSymbol_[i]);
    }
    total += positionUsed_ < 2
                 ? 8
                 : 4 + AuxLengthsBits(positionLength_, kPositionCount, kNoSpecialIndex);
    for (unsigned s = 0; s < kCharCount; ++s)
        total += static_cast<std::uint64_t>(charFrequency[s]) * charLength_[s];
    for (unsigned j = 0; j < kPositionCount; ++j)
        total += static_cast<std::uint64_t>(positionFrequency[j]) *
                 (positionLength_[j] + (j > 1 ? j - 1 : 0));
    return total;
}

void LzhEncoder::WriteTables() {
    MakeCodes(charLength_, kCharCount, charCode_);
    MakeCodes(positionLength_, kPositionCount, positionCode_);
    MakeCodes(lengthLength_, kCodeLengthCount, lengthCode_);

    WriteAuxLengths(lengthLength_, kCodeLengthCount, 5, 3, lengthUsed_ < 2 ? lengthSingle_ : ~0u);
    if (charUsed_ < 2) {
        bits_.Put(0, 9);
        bits_.Put(charSingle_, 9);
    } else {
        bits_.Put(charLengthCount_, 9);
        for (unsigned i = 0; i < runCount_; ++i) {
            unsigned symbol = runSymbol_[i];
            bits_.Put(lengthCode_[symbol], lengthLength_[symbol]);
            if (unsigned extra = RunExtraBits(symbol)) bits_.Put(runExtra_[i], extra);
        }
    }
    WriteAuxLengths(positionLength_, kPositionCount, 4, kNoSpecialIndex,
                    positionUsed_ < 2 ? positionSingle_ : ~0u);
}
