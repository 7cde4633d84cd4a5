#include "archive/entry_crc.h"

// The update is linear over GF(2): crc' = A(crc) ^ T[b] with A(c) = T[c & 0xFF] ^ ((c >> 6) &
// 0xFFFFFF), because T[x ^ y] = T[x] ^ T[y]. So eight bytes at once are
//     crc8 = A^8(crc) ^ A^7(T[b0]) ^ A^6(T[b1]) ^ ... ^ T[b7]
// and both terms split into byte lookups: data[k][b] = A^k(T[b]) for the input bytes and
// state[j][v] = A^8(v << 8j) for the four bytes of the old CRC.

namespace {

constexpr int kSlice = 8;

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
        std::uint32_t c = t.state[0][crc & 0xFF] ^ t.state[1][(crc >> 8) & 0xFF] ^
                          t.state[2][(crc >> 16) & 0xFF] ^ t.state[3][crc >> 24];
        crc = c ^ t.data[7][p[0]] ^ t.data[6][p[1]] ^ t.data[5][p[2]] ^ t.data[4][p[3]] ^
              t.data[3][p[4]] ^ t.data[2][p[5]] ^ t.data[1][p[6]] ^ t.data[0][p[7]];
        p += kSlice;
        size -= kSlice;
    }
    while (size--) {
        crc = t.byte[(crc ^ *p++) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFFu);
    }
    return crc;
}
