// How the files of a diskette set go onto the diskettes: plain files whole, archives as part files
// cut only inside a member's stored bytes (at least one byte on each side), so that an entry
// header never lies across a cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_format.h"

struct SetPart {
    int diskette = 0;
    std::string name;      // file name on the diskette
    std::size_t from = 0;  // slice of the archive's member stream
    std::size_t to = 0;
};

// One file of the set's profile: a plain file or a (multi-part) archive.
struct SetUnit {
    std::string name;  // file name on the diskette (the first part of an archive)
    std::string group;
    bool archive = false;
    int destination = 0;      // of a plain file; archive members carry their own
    std::string plainSource;  // host path of a plain file
    std::uint64_t size = 0;   // plain: its bytes; archive: the expanded bytes of its members
    int memberCount = 0;
    // archive: its members back to back (without part headers), as `streamSize` bytes; the bytes
    // themselves are in the build's spool
    std::size_t streamSize = 0;
    struct Range {
        std::size_t headerAt = 0;
        std::size_t storedFrom = 0;
        std::size_t storedTo = 0;
        bool continued = false;  // the member runs over a cut (its header's flag)
        int spool = -1;          // spool file and offset of its header and stored bytes
        std::uint64_t spoolAt = 0;
        EntryHeader header;  // as packed (its continued flag is set per part when written)
    };
    std::vector<Range> members;  // archive: where each member lies in the stream
    std::string headerDigest;    // archive: the digest of its member headers, for its record

    std::vector<SetPart> parts;  // layout result (one part for a plain file)
    int FirstDiskette() const { return parts.empty() ? 0 : parts.front().diskette; }
    bool Continues() const { return parts.size() > 1; }
};

struct DiskSpace {
    std::uint64_t capacity = 1457664;   // bytes per diskette: free on a formatted 1.44 MB image
    std::uint64_t clusterSize = 512;    // files take whole clusters
    std::uint64_t reservedOnFirst = 0;  // bytes already taken on diskette 1 (profile, setup)
};

// Space a file of `size` bytes takes on a diskette.
std::uint64_t SpaceFor(std::uint64_t size, const DiskSpace& space);

// Places the units in order, starting on diskette 1; sets each unit's parts and the continued
// flags of the archive members that run over a cut. Returns the number of diskettes, or 0 with a
// message when something cannot be placed.
int LayOut(std::vector<SetUnit>& units, const DiskSpace& space, std::string* error);
