/*
 * Places a set's units on diskettes in one forward pass, without going back to fill a gap. LayOut
 * tracks the current diskette and the bytes used on it: a plain file goes there whole or onto the
 * next, while an archive is sliced into parts that take the room left. BestCut chooses where a
 * slice ends, and MarkContinued then flags the member it splits. Results go into the units
 * themselves, so a failed run leaves the units already handled with their parts.
 */
#include "disktool/set_layout.h"

#include "archive/archive_format.h"

std::uint64_t SpaceFor(std::uint64_t size, const DiskSpace& space) {
    // Rounds up: with 512-byte clusters, 513 bytes take 1024 and an empty file takes none.
    return (size + space.clusterSize - 1) / space.clusterSize * space.clusterSize;
}

namespace {

// The largest cut in (from, limit] that falls strictly inside a member's stored bytes, or 0.
std::size_t BestCut(const SetUnit& unit, std::size_t from, std::size_t limit) {
    std::size_t best = 0;
    for (const SetUnit::Range& m : unit.members) {
        if (m.storedTo - m.storedFrom < 2) continue;
        // Stopping at storedTo - 1 leaves a byte for the next part. For stored bytes 100 to 200,
        // limit 150 cuts at 150 and limit 500 at 199; limit 100 gives no cut here, so an earlier
        // member has to supply it.
        std::size_t cut = m.storedTo - 1 < limit ? m.storedTo - 1 : limit;
        if (cut > m.storedFrom && cut > from && cut > best) best = cut;
    }
    return best;
}

void MarkContinued(SetUnit& unit, std::size_t cut) {
    for (SetUnit::Range& m : unit.members)
        if (m.storedFrom < cut && cut < m.storedTo) m.continued = true;
}

std::string PartName(const std::string& first, std::size_t index) {
    std::string name = first;
    name.back() = static_cast<char>(name.back() + static_cast<char>(index));
    return name;
}

// The last character counts up without a carry, so a name ending in 1 can reach 9, and one ending
// in neither digit nor letter allows no second part.
bool PartNameIsUsable(const std::string& first, std::size_t index) {
    unsigned char base = static_cast<unsigned char>(first.back());
    unsigned value = base + static_cast<unsigned>(index);
    if (base >= '0' && base <= '9') return value <= '9';
    if (base >= 'A' && base <= 'Z') return value <= 'Z';
    return base >= 'a' && base <= 'z' && value <= 'z';
}

}  // namespace

int LayOut(std::vector<SetUnit>& units, const DiskSpace& space, std::string* error) {
    int diskette = 1;
    std::uint64_t used = space.reservedOnFirst;
    if (used > space.capacity) {
        *error = "the profile and the setup program do not fit on diskette 1";
        return 0;
    }
    auto newDiskette = [&] {
        ++diskette;
        used = 0;
    };
    for (SetUnit& unit : units) {
        unit.parts.clear();
        if (!unit.archive) {
            std::uint64_t need = SpaceFor(unit.size, space);
            if (need > space.capacity) {
                *error = unit.name + " is larger than a diskette; put it in an archive";
                return 0;
            }
            if (used + need > space.capacity) newDiskette();
            used += need;
            unit.parts.push_back({diskette, unit.name, 0, 0});
            continue;
        }

        for (SetUnit::Range& m : unit.members)
            m.continued = false;
        std::size_t from = 0;
        bool fresh = used == 0;
        for (;;) {
            std::uint64_t free = space.capacity - used;
            // Rounded down to whole clusters because the part's own size is rounded up: 1000 free
            // bytes hold only a 512-byte file, header included.
            std::uint64_t fileRoom = free / space.clusterSize * space.clusterSize;
            std::uint64_t room = fileRoom > kArchiveHeaderSize ? fileRoom - kArchiveHeaderSize : 0;
            std::size_t rest = unit.streamSize - from;
            std::size_t index = unit.parts.size();
            if (rest <= room) {
                unit.parts.push_back({diskette, PartName(unit.name, index), from, unit.streamSize});
                used += SpaceFor(kArchiveHeaderSize + rest, space);
                break;
            }
            std::size_t cut = BestCut(unit, from, from + static_cast<std::size_t>(room));
            if (cut == 0) {
                // A new diskette helps only before the first part, and only if this one already
                // held something; later parts start on an empty one, where finding no cut is
                // final.
                if (!fresh && unit.parts.empty()) {
                    newDiskette();
                    fresh = true;
                    continue;
                }
                *error = "a diskette is too small to hold a part of " + unit.name +
                         " (an entry header and at least one stored byte)";
                return 0;
            }
            if (!PartNameIsUsable(unit.name, index + 1)) {
                *error = unit.name + " needs more part files than its last character can count";
                return 0;
            }
            MarkContinued(unit, cut);
            unit.parts.push_back({diskette, PartName(unit.name, index), from, cut});
            from = cut;
            newDiskette();
            fresh = true;
        }
    }
    return diskette;
}
