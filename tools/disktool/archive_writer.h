// Builds archive members from source files: the entry header with the file's name, time stamp,
// attributes, sizes and entry CRC, followed by its stored, zlib- or lh5-compressed bytes.
#pragma once

#include <cstdint>
#include <string>

#include "disktool/manifest.h"
#include "disktool/set_layout.h"

// Reads a whole host file; false when it cannot be read.
bool ReadHostFile(const std::string& path, std::string* bytes);

// The stored bytes of a member made by `method` and the method number they carry; `automatic`
// keeps the smallest of stored, zlib and lh5. False when zlib fails.
bool PackMember(const std::string& data, MemberMethod method, std::uint32_t* number,
                std::string* stored);

// Appends the member for the file at `hostPath` to the archive unit's stream. False with a
// message when the file cannot be read or its name cannot be a member name.
bool AppendMember(SetUnit& unit, const std::string& hostPath, int destination, MemberMethod method,
                  std::string* error);
