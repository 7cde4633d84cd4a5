// Packs archive members from source files: the entry header with the file's name, time stamp,
// attributes, sizes and entry CRC, followed by its stored, zlib- or lh5-compressed bytes.
//
// Members are packed in parallel, one worker per core, each into a spool file of its own and with
// a few buffers of memory, so that a large product never sits in memory. The bytes of a member do
// not depend on which worker packs it, and the set is written from the spools in manifest order:
// two builds of one manifest give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disktool/manifest.h"
#include "disktool/set_layout.h"

// Reads a whole host file; false when it cannot be read.
bool ReadHostFile(const std::string& path, std::string* bytes);

// Copies a host file in blocks; false when it cannot be read or written.
bool CopyHostFile(const std::string& from, const std::string& to);

struct PackOptions {
    int zlibLevel = 6;        // 1 (fastest) .. 9 (smallest)
    unsigned workers = 0;     // 0: one per core
    std::string spoolFolder;  // where the spool files go (removed again)
};

// One archive member to pack: the source and the member it becomes.
struct MemberSource {
    std::size_t unit = 0;    // index into the build's units
    std::size_t member = 0;  // index into that unit's members
    std::string hostPath;
    int destination = 0;
    MemberMethod method = MemberMethod::automatic;
    std::string where;  // "line N: " for messages
};

// The spool files of one build; removed when it ends.
class MemberSpool {
  public:
    MemberSpool() = default;
    ~MemberSpool();
    MemberSpool(const MemberSpool&) = delete;
    MemberSpool& operator=(const MemberSpool&) = delete;

    // Packs every member (entry header and stored bytes) into the spool and sets its range in its
    // unit, each unit's stream size, expanded size and member count. False with the message of the
    // first failing member in manifest order.
    bool Pack(const std::vector<MemberSource>& sources, std::vector<SetUnit>& units,
              const PackOptions& options, std::string* error);

    // Writes the archive part `part` of `unit` to `target`: the part header, then the slice of the
    // member stream, with the continued flag of each member that runs over a cut.
    bool WritePart(const SetUnit& unit, const SetPart& part, const std::string& target) const;

  private:
    std::vector<std::string> files_;
};

// The cores this process may run on (at least 1).
unsigned CoreCount();
