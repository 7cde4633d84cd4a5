#include "archive/entry_crc.h"

#include <cstring>

// The update is linear over GF(2): crc' = A(crc) ^ T[b] with A(c) = T[c & 0xFF] ^ ((c >> 6) &
// 0xFFFFFF), because T[x ^ y] = T[x] ^ T[y]. So n bytes at once are
//     crc_n = A^n(crc) ^ A^(n-1)(T[b0]) ^ A^(n-2)(T[b1]) ^ ... ^ T[b(n-1)]
// and both terms split into byte lookups: data[k][b] = A^k(T[b]) for the input bytes and
// state[j][v] = A^n(v << 8j) for the four bytes of the old CRC. Sixteen bytes a step.

namespace {

constexpr int kSlice = 16;

// One object at a fixed address: the 32-bit build then needs no base register for the tables in
// the loop. It lives in zeroed storage and is filled on first use (thread-safe: builders compute
// CRCs on several threads), so the image carries none of its 21 KB.
struct CrcTables {
    std::uint32_t byte[256];
    std::uint32_t data[kSlice][256];
    std::uint32_t state[4][256];
};
CrcTables tables;

// One update with a zero input byte: the map A.
std::uint32_t Step(std::uint32_t c) {
    return tables.byte[c & 0xFF] ^ ((c >> 6) & 0x00FFFFFFu);
}

bool BuildTables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        tables.byte[i] = c;
    }
    for (std::uint32_t b = 0; b < 256; ++b) {
        tables.data[0][b] = tables.byte[b];
        for (int k = 1; k < kSlice; ++k)
            tables.data[k][b] = Step(tables.data[k - 1][b]);
    }
    for (int j = 0; j < 4; ++j)
        for (std::uint32_t v = 0; v < 256; ++v) {
            std::uint32_t c = v << (8 * j);
            for (int k = 0; k < kSlice; ++k)
                c = Step(c);
            tables.state[j][v] = c;
        }
    return true;
}

const CrcTables& Tables() {
    static const bool built = BuildTables();
    (void)built;
    return tables;
}

// Four bytes as a number whose low byte is the first of them, on any host. Words of 32 bits keep
// the 32-bit build in its registers (64-bit values there take pairs of them and double shifts).
std::uint32_t Load32(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
#else
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
#endif
}

}  // namespace

const std::uint32_t* EntryCrcTable() {
    return Tables().byte;
}

std::uint32_t UpdateEntryCrc(std::uint32_t crc, const void* data, std::size_t size) {
    const CrcTables& t = Tables();
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= kSlice) {
        const std::uint32_t w0 = Load32(p);
        const std::uint32_t w1 = Load32(p + 4);
        const std::uint32_t w2 = Load32(p + 8);
        const std::uint32_t w3 = Load32(p + 12);
        // The input terms do not depend on the CRC: two independent partial sums, which the
        // processor works on while the state terms of the step before are still on their way.
        std::uint32_t a = t.data[15][w0 & 0xFF] ^ t.data[14][(w0 >> 8) & 0xFF] ^
                          t.data[13][(w0 >> 16) & 0xFF] ^ t.data[12][w0 >> 24];
        a ^= t.data[11][w1 & 0xFF] ^ t.data[10][(w1 >> 8) & 0xFF] ^ t.data[9][(w1 >> 16) & 0xFF] ^
             t.data[8][w1 >> 24];
        std::uint32_t b = t.data[7][w2 & 0xFF] ^ t.data[6][(w2 >> 8) & 0xFF] ^
                          t.data[5][(w2 >> 16) & 0xFF] ^ t.data[4][w2 >> 24];
        b ^= t.data[3][w3 & 0xFF] ^ t.data[2][(w3 >> 8) & 0xFF] ^ t.data[1][(w3 >> 16) & 0xFF] ^
             t.data[0][w3 >> 24];
#if defined(__GNUC__)
        // Without this GCC folds all twenty terms into one serial chain, at half the speed.
        __asm__("" : "+r"(a), "+r"(b));
#endif
        std::uint32_t state = t.state[0][crc & 0xFF] ^ t.state[1][(crc >> 8) & 0xFF] ^
                              t.state[2][(crc >> 16) & 0xFF] ^ t.state[3][crc >> 24];
        crc = state ^ a ^ b;
        p += kSlice;
        size -= kSlice;
    }
    while (size--) {
        crc = t.byte[(crc ^ *p++) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFFu);
    }
    return crc;
}
