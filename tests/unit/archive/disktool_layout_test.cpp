// The diskette layout of disktool: archives are cut only inside a member's stored bytes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/archive_format.h"
#include "disktool/set_layout.h"

namespace {

// An archive unit whose members have the given stored sizes (headers as the builder writes them).
SetUnit Archive(const std::string& name, const std::vector<std::size_t>& storedSizes) {
    SetUnit unit;
    unit.name = name;
    unit.archive = true;
    for (std::size_t size : storedSizes) {
        SetUnit::Range range;
        // streamSize doubles as the running offset, counted without the archive header. Stored
        // sizes 100 and 50 put the second header at kEntryHeaderSize + 100.
        range.headerAt = unit.streamSize;
        range.storedFrom = range.headerAt + kEntryHeaderSize;
        range.storedTo = range.storedFrom + size;
        unit.streamSize = range.storedTo;
        unit.members.push_back(range);
    }
    return unit;
}

SetUnit Plain(const std::string& name, std::uint64_t size) {
    SetUnit unit;
    unit.name = name;
    unit.size = size;
    return unit;
}

DiskSpace Space(std::uint64_t capacity, std::uint64_t reserved = 0) {
    DiskSpace space;
    space.capacity = capacity;
    // With one-byte clusters no file size is rounded up, so the capacities in the tests can be
    // worked out to the exact byte.
    space.clusterSize = 1;
    space.reservedOnFirst = reserved;
    return space;
}

// Every cut lies strictly inside one member's stored bytes, that member has the continued flag,
// the parts cover the stream, and each part file fits on its diskette.
void ExpectSoundCuts(const SetUnit& unit, std::uint64_t capacity) {
    // Rebuilt from the cuts alone and compared with the members' flags at the end, so a flag on an
    // uncut member fails just like a missing one.
    std::vector<bool> continued(unit.members.size(), false);
    ASSERT_FALSE(unit.parts.empty());
    EXPECT_EQ(unit.parts.front().from, 0u);
    EXPECT_EQ(unit.parts.back().to, unit.streamSize);
    for (std::size_t p = 0; p < unit.parts.size(); ++p) {
        const SetPart& part = unit.parts[p];
        // Stream offsets leave out the archive header, which each part file carries for itself, so
        // its size is added for every part.
        EXPECT_LE(kArchiveHeaderSize + part.to - part.from, capacity);
        if (p + 1 == unit.parts.size()) break;
        EXPECT_EQ(unit.parts[p + 1].from, part.to);
        EXPECT_EQ(unit.parts[p + 1].diskette, part.diskette + 1);
        bool inside = false;
        // Both bounds are strict: a cut at storedFrom or storedTo would split no stored bytes. A
        // member without stored bytes can never match, as its two bounds are equal.
        for (std::size_t m = 0; m < unit.members.size(); ++m)
            if (unit.members[m].storedFrom < part.to && part.to < unit.members[m].storedTo) {
                inside = true;
                continued[m] = true;
            }
        EXPECT_TRUE(inside) << "cut at " << part.to;
    }
    for (std::size_t m = 0; m < unit.members.size(); ++m)
        EXPECT_EQ(unit.members[m].continued, continued[m]) << "member " << m;
}

}  // namespace

TEST(DisketteLayout, CutsFallInsideStoredBytesAndHeadersMoveOn) {
    const std::size_t h = kEntryHeaderSize;
    struct Case {
        const char* what;
        std::vector<std::size_t> stored;
        std::uint64_t capacity;
        std::size_t parts;
    };
    // Where the second header does not fit, the first member ends with 20 bytes of the diskette
    // left. A cut there would fall on storedTo, so it moves back to stream offset h + 99 and the
    // second part opens with the member's last byte.
    const Case cases[] = {
        {"fits whole", {100, 200}, 8 + 2 * h + 300, 1},
        {"cut inside the first member", {1000, 10}, 8 + h + 700, 2},
        {"second header does not fit: the first member gives its last byte",
         {100, 50},
         8 + h + 100 + 20,
         2},
        {"second member's stored bytes would start the next part", {100, 50}, 8 + 2 * h + 0, 2},
        {"one member over three diskettes", {2000}, 8 + h + 700, 3},
        {"empty members cannot be cut", {0, 0, 600}, 8 + 3 * h + 100, 2},
    };
    for (const Case& c : cases) {
        std::vector<SetUnit> units = {Archive("DATA.AR1", c.stored)};
        std::string error;
        int diskettes = LayOut(units, Space(c.capacity), &error);
        ASSERT_GT(diskettes, 0) << c.what << ": " << error;
        EXPECT_EQ(units[0].parts.size(), c.parts) << c.what;
        EXPECT_EQ(units[0].parts.back().name, "DATA.AR" + std::to_string(c.parts)) << c.what;
        ExpectSoundCuts(units[0], c.capacity);
    }
}

TEST(DisketteLayout, PlacesFilesInOrderAndRefusesWhatCannotFit) {
    std::string error;
    // The profile's room on diskette 1 leaves no space for a header: the archive starts on 2.
    std::vector<SetUnit> units = {Archive("A.AR1", {100}), Plain("README.TXT", 300)};
    // The archive takes 8 + kEntryHeaderSize + 100 bytes and fills diskette 2 to the last one,
    // which pushes README.TXT to diskette 3.
    EXPECT_EQ(LayOut(units, Space(8 + kEntryHeaderSize + 100, 400), &error), 3) << error;
    EXPECT_EQ(units[0].FirstDiskette(), 2);
    EXPECT_FALSE(units[0].Continues());
    EXPECT_EQ(units[1].FirstDiskette(), 3);

    std::vector<SetUnit> tooBig = {Plain("BIG.BIN", 5000)};
    EXPECT_EQ(LayOut(tooBig, Space(4096), &error), 0);
    std::vector<SetUnit> tiny = {Archive("A.AR1", {5000})};
    EXPECT_EQ(LayOut(tiny, Space(kEntryHeaderSize), &error), 0);
    std::vector<SetUnit> manyParts = {Archive("A.AR8", {5000})};
    // Part names count up in the last character, and after A.AR8 only one digit is left, too few
    // for this stream. The message check tells this refusal from one for lack of space.
    EXPECT_EQ(LayOut(manyParts, Space(8 + kEntryHeaderSize + 1000), &error), 0);
    EXPECT_NE(error.find("part files"), std::string::npos) << error;
}
