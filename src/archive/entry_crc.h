// The entry CRC of archive members. It uses the table of the reflected CRC-32 (polynomial
// 0xEDB88320) but a different update: for each byte b,
//     crc = T[(crc ^ b) & 0xFF] ^ ((crc >> 6) & 0x00FFFFFF)
// starting at 0, with no final inversion ("abc" gives 0x3E105F31). Archive writers must compute the
// stored CRC with exactly this rule.
#pragma once

#include <cstddef>
#include <cstdint>

// The 256-entry table T of the reflected CRC-32, built once on first use.
const std::uint32_t* EntryCrcTable();

// Continues `crc` over `size` bytes.
std::uint32_t UpdateEntryCrc(std::uint32_t crc, const void* data, std::size_t size);
