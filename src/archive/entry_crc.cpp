#include "archive/entry_crc.h"

#include <cstring>

// The update is linear over GF(2): crc' = A(crc) ^ T[b] with A(c) = T[c & 0xFF] ^ ((c >> 6) &
// 0xFFFFFF), because T[x ^ y] = T[x] ^ T[y]. So n bytes at once are
//     crc_n = A^n(crc) ^ A^(n-1)(T[b0]) ^ A^(n-2)(T[b1]) ^ ... ^ T[b(n-1)]
// and both terms split into byte lookups: data[k][b] = A^k(T[b]) for the input bytes and
// state[j][v] = A^n(v << 8j) for the four bytes of the old CRC. Sixteen bytes a step.

namespace {

constexpr int kSlice = 16;

struct CrcTables {
    std::uint32_t byte[256];
    std::uint32_t data[kSlice][256];
    std::uint32_t state[4][256];

    CrcTables() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            byte[i] = c;
        }
        for (std::uint32_t b = 0; b < 256; ++b) {
            data[0][b] = byte[b];
            for (int k = 1; k < kSlice; ++k)
                data[k][b] = Step(data[k - 1][b]);
        }
        for (int j = 0; j < 4; ++j)
            for (std::uint32_t v = 0; v < 256; ++v) {
                std::uint32_t c = v << (8 * j);
                for (int k = 0; k < kSlice; ++k)
                    c = Step(c);
                state[j][v] = c;
            }
    }

    // One update with a zero input byte: the map A.
    std::uint32_t Step(std::uint32_t c) const { return byte[c & 0xFF] ^ ((c >> 6) & 0x00FFFFFFu); }
};

// Eight bytes as a number whose low byte is the first of them, on any host.
std::uint64_t Load64(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
#else
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
#endif
}

const CrcTables& Tables() {
    static const CrcTables tables;
    return tables;
}

}  // namespace

const std::uint32_t* EntryCrcTable() {
    return Tables().byte;
}

std::uint32_t UpdateEntryCrc(std::uint32_t crc, const void* data, std::size_t size) {
    const CrcTables& t = Tables();
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= kSlice) {
        const std::uint64_t lo = Load64(p);
        const std::uint64_t hi = Load64(p + 8);
        // The input terms do not depend on the CRC: four independent partial sums, which the
        // processor works on while the state terms of the step before are still on their way.
        std::uint32_t a = t.data[15][lo & 0xFF] ^ t.data[14][(lo >> 8) & 0xFF] ^
                          t.data[13][(lo >> 16) & 0xFF] ^ t.data[12][(lo >> 24) & 0xFF];
        std::uint32_t b = t.data[11][(lo >> 32) & 0xFF] ^ t.data[10][(lo >> 40) & 0xFF] ^
                          t.data[9][(lo >> 48) & 0xFF] ^ t.data[8][lo >> 56];
        std::uint32_t c = t.data[7][hi & 0xFF] ^ t.data[6][(hi >> 8) & 0xFF] ^
                          t.data[5][(hi >> 16) & 0xFF] ^ t.data[4][(hi >> 24) & 0xFF];
        std::uint32_t d = t.data[3][(hi >> 32) & 0xFF] ^ t.data[2][(hi >> 40) & 0xFF] ^
                          t.data[1][(hi >> 48) & 0xFF] ^ t.data[0][hi >> 56];
#if defined(__GNUC__)
        // Without this GCC folds all twenty terms into one serial chain, at half the speed.
        __asm__("" : "+r"(a), "+r"(b), "+r"(c), "+r"(d));
#endif
        std::uint32_t state = t.state[0][crc & 0xFF] ^ t.state[1][(crc >> 8) & 0xFF] ^
                              t.state[2][(crc >> 16) & 0xFF] ^ t.state[3][crc >> 24];
        crc = (state ^ (a ^ b)) ^ (c ^ d);
        p += kSlice;
        size -= kSlice;
    }
    while (size--) {
        crc = t.byte[(crc ^ *p++) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFFu);
    }
    return crc;
}
