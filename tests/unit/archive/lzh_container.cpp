/*
 * Builds small .lzh archives around ready lh5 streams. The header is assembled first, because the
 * size and checksum bytes in front of it are computed from the finished rest.
 */
#include "lzh_container.h"

#include <cstdint>

namespace {

// Takes the bits low end first from a start value of 0, with no final inversion.
std::uint16_t Crc16(const std::string& data) {
    std::uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? static_cast<std::uint16_t>(crc >> 1 ^ 0xA001) : crc >> 1;
    }
    return crc;
}

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>(value >> (8 * k) & 0xFF);
}

}  // namespace

std::string LzhMemberOf(const std::string& stream, const std::string& original,
                        const std::string& name) {
    // Level 0: size and checksum of the rest of the header, method, sizes, DOS time stamp,
    // attribute, level, name, CRC-16.
    std::string header = "-lh5-";
    PutLittle(header, static_cast<std::uint32_t>(stream.size()), 4);
    PutLittle(header, static_cast<std::uint32_t>(original.size()), 4);
    PutLittle(header, 0x00210000, 4);  // 1980-01-01 00:00
    header += '\x20';
    header += '\0';
    header += static_cast<char>(name.size());
    header += name;
    // The CRC covers the expanded bytes, not the stream, so it checks a decoder's output.
    PutLittle(header, Crc16(original), 2);
    unsigned sum = 0;
    for (unsigned char byte : header)
        sum += byte;
    std::string archive;
    // One byte holds this size, 22 plus the name's length, so a name may have at most 233
    // characters.
    archive += static_cast<char>(header.size());
    archive += static_cast<char>(sum & 0xFF);
    return archive + header + stream;
}

std::string LzhArchiveOf(const std::string& stream, const std::string& original,
                         const std::string& name) {
    return LzhMemberOf(stream, original, name) + std::string(1, '\0');
}
