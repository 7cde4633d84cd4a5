// Canonical Huffman lookup tables of the LZH decoder.
#include "archive/lzh_decoder.h"

#include "errors/setup_exceptions.h"

namespace {

[[noreturn]] void ThrowCorruptTable() {
    throw new CMultiFileException(CMultiFileException::corruptTable);
}

constexpr std::uint16_t kEmpty = 0xFFFF;

}  // namespace

void LzhDecoder::MakeTable(unsigned symbolCount, const std::uint8_t* lengths, unsigned tableBits,
                           std::uint16_t* table) {
    const unsigned tableSize = 1u << tableBits;
    unsigned count[kMaxCodeLength + 1] = {};
    for (unsigned i = 0; i < symbolCount; ++i) {
        if (lengths[i] > kMaxCodeLength) ThrowCorruptTable();
        ++count[lengths[i]];
    }

    // Codes are 16-bit numbers: a code of length L covers 2^(16-L) of them. A proper code covers
    // exactly 65536; no code at all leaves every entry 0.
    std::uint32_t start[kMaxCodeLength + 2];
    start[1] = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        start[length + 1] = start[length] + (count[length] << (kMaxCodeLength - length));
    if (start[kMaxCodeLength + 1] == 0) {
        for (unsigned i = 0; i < tableSize; ++i)
            table[i] = 0;
        return;
    }
    if (start[kMaxCodeLength + 1] != 1u << kMaxCodeLength) ThrowCorruptTable();

    for (unsigned i = 0; i < tableSize; ++i)
        table[i] = kEmpty;
    const unsigned dropBits = kMaxCodeLength - tableBits;
    unsigned nextNode = symbolCount;
    const unsigned nodeLimit = 2 * symbolCount - 1;

    for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
        if (count[length] == 0) continue;
        const std::uint32_t weight = 1u << (kMaxCodeLength - length);
        for (unsigned symbol = 0; symbol < symbolCount; ++symbol) {
            if (lengths[symbol] != length) continue;
            const std::uint32_t code = start[length];
            start[length] += weight;
            if (length <= tableBits) {
                std::uint32_t first = code >> dropBits;
                std::uint32_t last = first + (weight >> dropBits);
                for (std::uint32_t k = first; k < last; ++k)
                    table[k] = static_cast<std::uint16_t>(symbol);
                continue;
            }
            // Longer codes: a tree below the entry of their first tableBits bits.
            std::uint16_t* slot = &table[code >> dropBits];
            for (unsigned bit = dropBits; bit-- > kMaxCodeLength - length;) {
                if (*slot == kEmpty) {
                    if (nextNode >= nodeLimit) ThrowCorruptTable();
                    left_[nextNode] = right_[nextNode] = kEmpty;
                    *slot = static_cast<std::uint16_t>(nextNode++);
                } else if (*slot < symbolCount) {
                    ThrowCorruptTable();  // a shorter code is a prefix of this one
                }
                slot = (code >> bit) & 1 ? &right_[*slot] : &left_[*slot];
            }
            if (*slot != kEmpty) ThrowCorruptTable();
            *slot = static_cast<std::uint16_t>(symbol);
        }
    }
    // A complete code leaves no entry and no child empty; check anyway, since the decoder follows
    // these links without further tests.
    for (unsigned i = 0; i < tableSize; ++i)
        if (table[i] == kEmpty) ThrowCorruptTable();
    for (unsigned node = symbolCount; node < nextNode; ++node)
        if (left_[node] == kEmpty || right_[node] == kEmpty) ThrowCorruptTable();
}
