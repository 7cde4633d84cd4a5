// The byte layout of multi-file archives. A part file is an 8-byte ArchiveHeader followed by
// members; a member is a 346-byte EntryHeader followed by its stored bytes. All integers are
// little-endian. The headers are (de)serialised byte by byte, so the layout does not depend on the
// compiler's structure packing.
#pragma once

#include <cstdint>
#include <string>

constexpr unsigned kArchiveHeaderSize = 8;
constexpr unsigned kEntryHeaderSize = 346;
constexpr unsigned kEntryNameSize = 260;

// Member methods.
enum ArchiveMethod : std::uint32_t {
    methodStored = 2,
    methodLzh = 3,
    methodDeflate = 4,
};

// Offsets of the EntryHeader fields.
namespace entry_offset {
constexpr unsigned tag = 0;
constexpr unsigned version = 4;
constexpr unsigned headerLength = 6;
constexpr unsigned modifiedTime = 8;
constexpr unsigned reserved1 = 12;
constexpr unsigned name = 16;
constexpr unsigned expandedSize = 276;
constexpr unsigned storedSize = 280;
constexpr unsigned crc = 284;
constexpr unsigned reserved2 = 288;
constexpr unsigned method = 292;
constexpr unsigned methodParameter = 296;
constexpr unsigned destinationId = 300;
constexpr unsigned attributes = 302;
constexpr unsigned continued = 304;
constexpr unsigned reserved3 = 306;
}  // namespace entry_offset

static_assert(entry_offset::reserved3 + 40 == kEntryHeaderSize, "EntryHeader is 346 bytes");
static_assert(entry_offset::expandedSize == entry_offset::name + kEntryNameSize,
              "the name field is 260 bytes");

struct ArchiveHeader {
    char tag[4] = {'m', 'f', 'l', 'h'};
    std::uint8_t reserved[4] = {};

    void Encode(unsigned char* out) const;
    void Decode(const unsigned char* in);
    bool HasTag() const;
};

struct EntryHeader {
    char tag[4] = {'m', 'f', 'e', 'n'};
    std::uint16_t version = 1;
    std::uint16_t headerLength = kEntryHeaderSize;
    std::int32_t modifiedTime = 0;  // seconds since 1970-01-01 00:00 UTC
    std::uint32_t reserved1 = 0;
    char name[kEntryNameSize] = {};  // zero-terminated, local code page
    std::uint32_t expandedSize = 0;
    std::uint32_t storedSize = 0;  // including bytes that continue in later part files
    std::uint32_t crc = 0;         // entry CRC of the expanded bytes; 0: not checked
    std::uint32_t reserved2 = 0;
    std::uint32_t method = 0;
    std::uint32_t methodParameter = 0;
    std::int16_t destinationId = 0;  // -1: not installed
    std::uint16_t attributes = 0;    // low byte: file attribute bits
    std::uint16_t continued = 0;     // nonzero: the stored bytes go on in the next part file
    std::uint8_t reserved3[40] = {};

    void Encode(unsigned char* out) const;
    void Decode(const unsigned char* in);
    bool HasTag() const;
    // True when the name field holds a terminating zero.
    bool NameIsTerminated() const;
    // The name up to its zero (at most the 260 bytes of the field).
    std::string Name() const;
    // Copies at most 259 characters of `text` and a zero into the name field.
    void SetName(const char* text);
};
