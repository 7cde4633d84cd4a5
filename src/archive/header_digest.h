// A short digest of an archive's member headers, kept in the archive's profile record (field 5),
// so that a damaged header (a changed name, size, method, CRC or destination) is found although
// the headers carry no check of their own. FNV-1a over each header's fields in archive order: a
// change confined to any one byte of them always changes the digest. The record holds it as
// "h1:" and eight hexadecimal digits; a record without that text has no digest.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_format.h"

class HeaderDigest {
  public:
    // Adds the next member's header: its name, sizes, method and parameter, CRC, destination.
    void Add(const EntryHeader& header);
    std::uint32_t Value() const { return value_; }
    // "h1:" and the value as eight hexadecimal digits.
    std::string Text() const;
    // The value of a record field written by Text; false for any other text (an empty field, a
    // set written before the digest existed).
    static bool Parse(const std::string& text, std::uint32_t* value);

  private:
    void AddBytes(const void* data, std::size_t size);
    void AddNumber(std::uint32_t number);

    std::uint32_t value_ = 2166136261u;  // the FNV-1a offset basis
};
