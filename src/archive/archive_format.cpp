/*
 * Converts the archive headers between structs and their fixed byte images, and tests or edits the
 * tag and name fields. EntryHeader's Encode and Decode share one offset table and mirror each
 * other field by field, so a change to one needs the same change in the other. Decode accepts any
 * bytes; HasTag and NameIsTerminated are separate checks to make on its result.
 */
#include "archive/archive_format.h"

#include <cstring>

namespace {

void Put16(unsigned char* out, unsigned offset, std::uint16_t value) {
    out[offset] = static_cast<unsigned char>(value);
    out[offset + 1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* out, unsigned offset, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i)
        out[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint16_t Get16(const unsigned char* in, unsigned offset) {
    return static_cast<std::uint16_t>(in[offset] | (in[offset + 1] << 8));
}

std::uint32_t Get32(const unsigned char* in, unsigned offset) {
    std::uint32_t value = 0;
    // Each byte is widened before the shift, since a promoted int shifted left by 24 could reach
    // the sign bit. The bytes 78 56 34 12 give 0x12345678.
    for (unsigned i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(in[offset + i]) << (8 * i);
    return value;
}

}  // namespace

void ArchiveHeader::Encode(unsigned char* out) const {
    std::memcpy(out, tag, 4);
    std::memcpy(out + 4, reserved, 4);
}

void ArchiveHeader::Decode(const unsigned char* in) {
    std::memcpy(tag, in, 4);
    std::memcpy(reserved, in + 4, 4);
}

bool ArchiveHeader::HasTag() const {
    // The tag has four characters and no terminator, so it is compared by length, not as a string.
    return std::memcmp(tag, "mflh", 4) == 0;
}

void EntryHeader::Encode(unsigned char* out) const {
    std::memcpy(out + entry_offset::tag, tag, 4);
    Put16(out, entry_offset::version, version);
    Put16(out, entry_offset::headerLength, headerLength);
    Put32(out, entry_offset::modifiedTime, static_cast<std::uint32_t>(modifiedTime));
    Put32(out, entry_offset::reserved1, reserved1);
    std::memcpy(out + entry_offset::name, name, kEntryNameSize);
    Put32(out, entry_offset::expandedSize, expandedSize);
    Put32(out, entry_offset::storedSize, storedSize);
    Put32(out, entry_offset::crc, crc);
    Put32(out, entry_offset::reserved2, reserved2);
    Put32(out, entry_offset::method, method);
    Put32(out, entry_offset::methodParameter, methodParameter);
    // The bit pattern is kept: -1 is written as FF FF, and the cast back in Decode makes it -1
    // again.
    Put16(out, entry_offset::destinationId, static_cast<std::uint16_t>(destinationId));
    Put16(out, entry_offset::attributes, attributes);
    Put16(out, entry_offset::continued, continued);
    std::memcpy(out + entry_offset::reserved3, reserved3, sizeof reserved3);
}

void EntryHeader::Decode(const unsigned char* in) {
    std::memcpy(tag, in + entry_offset::tag, 4);
    version = Get16(in, entry_offset::version);
    headerLength = Get16(in, entry_offset::headerLength);
    modifiedTime = static_cast<std::int32_t>(Get32(in, entry_offset::modifiedTime));
    reserved1 = Get32(in, entry_offset::reserved1);
    // The field is copied whole, with or without a zero in it, which is why Name bounds its
    // search.
    std::memcpy(name, in + entry_offset::name, kEntryNameSize);
    expandedSize = Get32(in, entry_offset::expandedSize);
    storedSize = Get32(in, entry_offset::storedSize);
    crc = Get32(in, entry_offset::crc);
    reserved2 = Get32(in, entry_offset::reserved2);
    method = Get32(in, entry_offset::method);
    methodParameter = Get32(in, entry_offset::methodParameter);
    destinationId = static_cast<std::int16_t>(Get16(in, entry_offset::destinationId));
    attributes = Get16(in, entry_offset::attributes);
    continued = Get16(in, entry_offset::continued);
    std::memcpy(reserved3, in + entry_offset::reserved3, sizeof reserved3);
}

bool EntryHeader::HasTag() const {
    return std::memcmp(tag, "mfen", 4) == 0;
}

bool EntryHeader::NameIsTerminated() const {
    return std::memchr(name, 0, kEntryNameSize) != nullptr;
}

std::string EntryHeader::Name() const {
    const void* end = std::memchr(name, 0, kEntryNameSize);
    std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - name) : kEntryNameSize;
    return std::string(name, length);
}

void EntryHeader::SetName(const char* text) {
    // Clearing the whole field first removes the tail of a longer old name and supplies the
    // terminator. Null text leaves an empty name. `text` must not point into this field, because
    // it would be erased before the copy.
    std::memset(name, 0, kEntryNameSize);
    if (text) std::memcpy(name, text, strnlen(text, kEntryNameSize - 1));
}
