// lh5 streams made by an independent encoder (fixtures/make-lh5-fixtures.sh), with the size and
// the CRC-32 (zlib's) of the bytes they expand to.
#pragma once

#include <cstdint>

struct Lh5Fixture {
    const char* name;
    const unsigned char* data;
    unsigned size;
    std::uint32_t expandedSize;
    std::uint32_t crc32;
};

extern const Lh5Fixture kLh5Fixtures[];
extern const int kLh5FixtureCount;
