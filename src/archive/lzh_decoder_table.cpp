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
                           std::uint16_t* table, std::uint32_t* fast) {
    const unsigned tableSize = 1u << tableBits;
    unsigned count[kMaxCodeLength + 1] = {};
    for (unsigned i = 0; i < symbolCount; ++i) {
        if (lengths[i] > kMaxCodeLength) ThrowCorruptTable();
        ++count[lengths[i]];
    }

    // Codes are 16-bit numbers: a code of length L covers 2^(16-L) of them. A proper code covers
    // exactly 65536; no code at all leaves every entry 0.
    std::uint32_t total = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        total += count[length] << (kMaxCodeLength - length);
    if (total == 0) {
        for (unsigned i = 0; i < tableSize; ++i)
            table[i] = 0;
        for (unsigned i = 0; i < tableSize; ++i)
            fast[i] = 0;
        return;
    }
    if (total != 1u << kMaxCodeLength) ThrowCorruptTable();

    // Symbols in canonical order: shorter codes first, by symbol within one length.
    unsigned order[kCharCount];
    unsigned next[kMaxCodeLength + 2];
    next[1] = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length)
        next[length + 1] = next[length] + count[length];
    for (unsigned symbol = 0; symbol < symbolCount; ++symbol)
        if (lengths[symbol] != 0)
            order[next[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    const unsigned used = next[kMaxCodeLength + 1];

    // Codes of up to tableBits fill every entry that begins with them; they come first and
    // cover the table from entry 0 without gaps.
    const unsigned dropBits = kMaxCodeLength - tableBits;
    std::uint32_t code = 0;
    unsigned k = 0;
    for (; k < used && lengths[order[k]] <= tableBits; ++k) {
        const unsigned symbol = order[k];
        const std::uint32_t weight = 1u << (kMaxCodeLength - lengths[symbol]);
        const std::uint32_t entry = symbol << kFastSymbolShift | lengths[symbol];
        for (std::uint32_t e = code >> dropBits, last = (code + weight) >> dropBits; e < last;
             ++e) {
            table[e] = static_cast<std::uint16_t>(symbol);
            fast[e] = entry;
        }
        code += weight;
    }
    const std::uint32_t firstLong = code >> dropBits;
    for (std::uint32_t e = firstLong; e < tableSize; ++e)
        table[e] = kEmpty;

    // Longer codes: a tree below the entry of their first tableBits bits; the following bits
    // pick the left (0) or right (1) child, nodes numbered from symbolCount upward.
    unsigned nextNode = symbolCount;
    const unsigned nodeLimit = 2 * symbolCount - 1;
    for (; k < used; ++k) {
        const unsigned symbol = order[k];
        const unsigned length = lengths[symbol];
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
        code += 1u << (kMaxCodeLength - length);
    }
    // A complete code leaves no child empty; check anyway, since the decoder follows these links
    // without further tests.
    for (unsigned node = symbolCount; node < nextNode; ++node)
        if (left_[node] == kEmpty || right_[node] == kEmpty) ThrowCorruptTable();
    // Entries of longer codes hold a tree's root: length 0.
    for (std::uint32_t e = firstLong; e < tableSize; ++e)
        fast[e] = static_cast<std::uint32_t>(table[e]) << kFastSymbolShift;
}
