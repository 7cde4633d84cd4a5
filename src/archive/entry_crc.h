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

// Continues `crc` over `size` bytes, by the fastest way the processor offers.
std::uint32_t UpdateEntryCrc(std::uint32_t crc, const void* data, std::size_t size);

// The ways to compute it: byte tables, sixteen bytes a step (every processor), and bit planes
// summed by carry-less multiplication (x86 with PCLMULQDQ and SSE4.1, or with AVX2 as well).
enum class EntryCrcMethod { kTables, kFoldSse41, kFoldAvx2 };

bool EntryCrcMethodAvailable(EntryCrcMethod method);

// UpdateEntryCrc by the given way, which must be available; a folding way takes every piece of
// 256 bytes or more (UpdateEntryCrc leaves short pieces to the tables).
std::uint32_t UpdateEntryCrcWith(EntryCrcMethod method, std::uint32_t crc, const void* data,
                                 std::size_t size);
