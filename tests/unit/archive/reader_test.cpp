/*
 * Builds small archives in a temporary folder, as one part file or cut into several, and checks
 * what MultiFileReader makes of them: the expanded bytes, the time and attributes of the output,
 * the exception thrown, and where the reader stands afterwards. Most tests follow one path:
 * members are joined to a stream, written as parts, opened, and then read header by header, each
 * header followed by an extraction or a skip of its member. RecordingReader listens at the block
 * and short-read hooks, to show when parts are switched and how far a read went. Failures are
 * compared as pairs of exception class and cause. The last two tests use ArchiveEntry without a
 * reader, for its file name rule and for filling a header from a file on disk.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/lzh_codec.h"
#include "archive/multi_file_reader.h"
#include "archive/zlib_codec.h"
#include "errors/setup_exceptions.h"
#include "archive_test_support.h"
#include "lh5_members.h"
#include "paths/disk_actions.h"

namespace {

// Records the hooks; can answer stop at the first block boundary.
class RecordingReader : public MultiFileReader {
  public:
    // The count is taken at the time of the call, so the list shows how many stored bytes had been
    // read at each boundary. Answering false makes the read stop with a CUserException.
    bool OnBlockBoundary() override {
        boundaries.push_back(GetReadCount());
        return !stopAtBoundary;
    }
    // The base class must still be asked: its answer is what moves the reader on to the next part.
    // A plain count without that call would break each member that runs over a cut.
    int OnShortRead() override {
        ++shortReads;
        return MultiFileReader::OnShortRead();
    }
    std::vector<std::int32_t> boundaries;
    int shortReads = 0;
    bool stopAtBoundary = false;
};

// Expands the next member into dir/name; returns what the file holds afterwards.
std::string ExtractNext(MultiFileReader& reader, ArchiveEntry& entry, const TempDir& dir,
                        const std::string& name) {
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
    // void. A failed header read is therefore reported and the extraction is still tried.
    EXPECT_TRUE(reader.ReadNextEntry(entry));
    // Extract writes to this path, so it has to be set before that call.
    entry.SetOutputPath((dir / name).c_str());
    reader.Extract(entry);
    return dir.ReadFile(name);
}

}  // namespace

TEST(MultiFileReader, ExtractsEveryMethodWithTimeAndAttributes) {
    // Methods come back after others: the codec a reader keeps for a method serves each of its
    // members afresh (window, tables, zlib state).
    TempDir dir;
    std::string text = SampleBytes(30000, 1, true);
    std::string noise = SampleBytes(9000, 2, false);
    std::string lzhText, lzhBinary;
    // The order matters: stored, zlib, LZH, stored, LZH, zlib, zlib. Each method comes up at least
    // twice, and LZH and zlib both return after another method has run. The list of expected
    // contents below runs parallel to this one by index.
    std::vector<TestMember> members = {StoredMember("SUB\\PLAIN.TXT", text),
                                       ZlibMember("PACKED.BIN", noise),
                                       LzhMember("LZH.TXT", FixtureNamed("text"), &lzhText),
                                       StoredMember("EMPTY.TXT", ""),
                                       LzhMember("LZH.BIN", FixtureNamed("binary"), &lzhBinary),
                                       ZlibMember("UNCHECKED.TXT", text, 9),
                                       ZlibMember("AGAIN.BIN", noise, 1)};
    members[1].header.attributes = 0x21;  // read-only and archive
    members[2].header.modifiedTime = 1234567890;
    members[5].header.crc = 0;  // inflated with its Adler-32 check, between two raw ones
    WriteParts(dir, "SET.AR1", MemberStream(members));

    MultiFileReader reader;
    reader.OpenArchive((dir / "SET.AR1").c_str());
    ArchiveEntry entry;
    const std::string expected[] = {text, noise, lzhText, "", lzhBinary, text, noise};
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::string out = "OUT" + std::to_string(i);
        EXPECT_EQ(ExtractNext(reader, entry, dir, out), expected[i]) << i;
        // The entry's CRC is worked out from the expanded bytes and not copied from the header:
        // member 5 has 0 in its header and still has to give the CRC of its text here.
        EXPECT_EQ(entry.GetCrc(), EntryCrcOf(expected[i]));
        EXPECT_EQ(entry.GetWriteCount(), static_cast<std::int32_t>(expected[i].size()));
        CFileStatus status;
        ASSERT_TRUE(CFile::GetStatus((dir / out).c_str(), status));
        EXPECT_EQ(status.m_mtime, members[i].header.modifiedTime);
        // Only bit 0x01 is compared. For member 1 that is 0x21 & 0x01 = 1, so its output must
        // carry the bit, and the archive bit is left out of the comparison.
        EXPECT_EQ(status.m_attribute & 0x01, members[i].header.attributes & 0x01) << i;
    }
    // An archive that ends exactly behind its last member is a normal end: the answer is false and
    // nothing is thrown.
    EXPECT_FALSE(reader.ReadNextEntry(entry));
}

TEST(MultiFileReader, MemberSpanningThreePartFilesSwitchesPartsInsideRead) {
    TempDir dir;
    std::string big = SampleBytes(20000, 3, false);
    std::string after = SampleBytes(5000, 4, true);
    std::vector<TestMember> members = {StoredMember("FIRST.TXT", "first"),
                                       ZlibMember("BIG.BIN", big, 0),
                                       StoredMember("AFTER.TXT", after)};
    members[1].header.continued = 1;
    std::string stream = MemberStream(members);
    // Offset of BIG.BIN's first stored byte in the member stream: the header of FIRST.TXT, its 5
    // bytes "first", then BIG.BIN's own header.
    std::size_t bigStart = 2 * kEntryHeaderSize + 5;
    // The cuts leave 1 stored byte of BIG.BIN in part 1 and 8999 in part 2; the rest is in part 3.
    // A single byte before a cut makes the very first read of the member run short.
    WriteParts(dir, "SET.AR1", stream, {bigStart + 1, bigStart + 9000});
    // Each part starts with its own archive header, which must not get into the data of a member
    // that goes on there.
    EXPECT_EQ(dir.ReadFile("SET.AR3").substr(0, 4), "mflh");

    RecordingReader reader;
    reader.OpenArchive((dir / "SET.AR1").c_str());
    ArchiveEntry entry;
    EXPECT_EQ(ExtractNext(reader, entry, dir, "A"), "first");
    EXPECT_EQ(ExtractNext(reader, entry, dir, "B"), big);
    // One short read for each cut, so two for the two switches.
    EXPECT_EQ(reader.shortReads, 2);
    EXPECT_EQ(ExtractNext(reader, entry, dir, "C"), after);
    EXPECT_FALSE(reader.ReadNextEntry(entry));

    // Every 4096 stored bytes, counted across the parts.
    std::int32_t stored = static_cast<std::int32_t>(5 + members[1].stored.size() + after.size());
    // The count covers stored bytes alone; neither the entry headers nor the parts' own headers
    // are in it. Here it is 25005 plus the small overhead of the zlib stream, which gives six
    // boundaries, from 4096 to 24576.
    EXPECT_EQ(reader.GetReadCount(), stored);
    // Fatal on a mismatch, because the loop below checks the values one by one and would say
    // little about a list of the wrong length.
    ASSERT_EQ(reader.boundaries.size(), static_cast<std::size_t>(stored / 4096));
    for (std::size_t i = 0; i < reader.boundaries.size(); ++i)
        EXPECT_EQ(reader.boundaries[i], static_cast<std::int32_t>(4096 * (i + 1)));
}

TEST(MultiFileReader, SkipMemberSeeksPastItsBytesThroughPartSwitches) {
    // The skipped member runs over two cuts; none of its bytes is read, so no block hook runs,
    // and the reader stands at the next header of the third part.
    TempDir dir;
    std::vector<TestMember> members = {StoredMember("SKIPPED.BIN", SampleBytes(10000, 5, false)),
                                       StoredMember("KEPT.TXT", "kept")};
    members[0].header.continued = 1;
    members[0].header.destinationId = -1;
    // The 10000 bytes of the skipped member lie as 3000 in part 1, 4000 in part 2 and 3000 in part
    // 3, so the second part holds nothing but the middle of the member.
    WriteParts(dir, "SET.AR1", MemberStream(members),
               {kEntryHeaderSize + 3000, kEntryHeaderSize + 7000});

    RecordingReader reader;
    reader.OpenArchive((dir / "SET.AR1").c_str());
    ArchiveEntry entry;
    ASSERT_TRUE(reader.ReadNextEntry(entry));
    reader.SkipMember(entry);
    // A skip meets the end of a part through the same hook as a read, once for each cut.
    EXPECT_EQ(reader.shortReads, 2);
    EXPECT_TRUE(reader.boundaries.empty());
    EXPECT_EQ(reader.GetReadCount(), 0);
    EXPECT_EQ(ExtractNext(reader, entry, dir, "K"), "kept");
    // The place names the part by its bare file name, without the folder; a caller who opens it
    // again has to put the folder in front.
    EXPECT_EQ(reader.LastHeaderPlace().part, "SET.AR3");
    EXPECT_FALSE(reader.ReadNextEntry(entry));
}

TEST(MultiFileReader, SkipPastAPartThatDoesNotContinueIsTheEndOfTheFile) {
    TempDir dir;
    std::vector<TestMember> members = {StoredMember("SHORT.BIN", SampleBytes(5000, 6, false))};
    WriteParts(dir, "SET.AR1", MemberStream(members));
    std::string part = dir.ReadFile("SET.AR1");
    // The header still promises 5000 stored bytes but 4900 are left, and the member is not marked
    // as continued. The skip must notice this itself, since moving a file position past the end
    // need not fail.
    dir.WriteFile("SET.AR1", part.substr(0, part.size() - 100));

    MultiFileReader reader;
    reader.OpenArchive((dir / "SET.AR1").c_str());
    ArchiveEntry entry;
    ASSERT_TRUE(reader.ReadNextEntry(entry));
    try {
        reader.SkipMember(entry);
        FAIL() << "a member cut short was skipped";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::endOfFile);
        // The exception is thrown as a pointer, so the handler that ends its journey has to free
        // it with Delete.
        e->Delete();
    }
}

TEST(MultiFileReader, AMemberIsReadAloneAtTheHeaderPlaceItWasFoundAt) {
    // The places the reader reports while it walks a cut archive open each member by itself,
    // among them one whose header lies in the second part and one that goes on over the cut.
    TempDir dir;
    std::string split = SampleBytes(9000, 7, false);
    std::vector<TestMember> members = {StoredMember("A.TXT", "first"),
                                       ZlibMember("SPLIT.BIN", split),
                                       StoredMember("C.TXT", "after the cut")};
    members[1].header.continued = 1;
    // The cut leaves 100 stored bytes of SPLIT.BIN in part 1. The rest of it, and with it the
    // header of C.TXT, comes to lie in part 2.
    WriteParts(dir, "SET.AR1", MemberStream(members), {2 * kEntryHeaderSize + 5 + 100});

    std::vector<MultiFileReader::HeaderPlace> places;
    {
        // This reader is gone at the end of the block, so the second pass has nothing but the
        // collected places to go by.
        MultiFileReader reader;
        reader.OpenArchive((dir / "SET.AR1").c_str());
        ArchiveEntry entry;
        while (reader.ReadNextEntry(entry)) {
            places.push_back(reader.LastHeaderPlace());
            // A header is followed directly by the stored bytes of its member. Without the skip
            // the next call would look for a header in the middle of them.
            reader.SkipMember(entry);
        }
    }
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].part, "SET.AR1");
    // Offsets count from the start of the part file, its own header included, so the first member
    // does not stand at 0.
    EXPECT_EQ(places[0].offset, kArchiveHeaderSize);
    EXPECT_EQ(places[1].part, "SET.AR1");
    EXPECT_EQ(places[2].part, "SET.AR2");

    const std::string expected[] = {"first", split, "after the cut"};
    // Runs 2, 1, 0: the index is compared before it is lowered, so the unsigned value is never
    // used after passing zero. Going backwards shows that no member needs the ones before it, and
    // as all three write to OUT, the 5 bytes of "first" must fully replace the 9000 of the split
    // member.
    for (std::size_t i = 3; i-- > 0;) {
        MultiFileReader reader;
        reader.OpenArchiveAt((dir / places[i].part).c_str(), places[i].offset);
        ArchiveEntry entry;
        EXPECT_EQ(ExtractNext(reader, entry, dir, "OUT"), expected[i]) << i;
    }
    // An offset inside the part's own header names no member.
    MultiFileReader reader;
    try {
        reader.OpenArchiveAt((dir / "SET.AR1").c_str(), 4);
        FAIL() << "a header inside the part's header was taken";
    } catch (CMultiFileException* e) {
        EXPECT_EQ(e->m_cause, CMultiFileException::missingEntryHeader);
        e->Delete();
    }
}

TEST(MultiFileReader, ZlibTrailerInAReadOfItsOwnIsConsumed) {
    // A stream that ends 2 bytes into a new refill of the decoder's input (the 2-byte header is
    // read before the first): those 2 bytes are the end of the Adler-32 trailer, and all output
    // is there before they are read.
    TempDir dir;
    const std::size_t block = DeflateDecoder::kInputSize;
    std::string data;
    TestMember member;
    // A level-0 stream is the data plus a nearly constant overhead: a few steps find the size.
    for (std::size_t n = block, step = 0; step < 20; ++step) {
        data = SampleBytes(n, 6, false);
        member = ZlibMember("TRAILER.BIN", data, 0);
        // How many bytes are missing until the stored size leaves remainder 4. The block is added
        // first so that the unsigned difference cannot go below zero. With an overhead of 11 bytes
        // and n = block the remainder is 11 and block - 7 are missing; the next size is then 2 *
        // block - 7 + 11 = 2 * block + 4, if the overhead stays the same.
        std::size_t missing = (block + 4 - member.stored.size() % block) % block;
        if (missing == 0) break;
        n += missing;
    }
    // The loop also ends after 20 steps without a match, so the size is checked here. Remainder 4
    // is the 2 header bytes read beforehand plus the 2 trailer bytes that fall into the last
    // refill.
    ASSERT_EQ(member.stored.size() % block, 4u);
    std::vector<TestMember> members = {member, StoredMember("NEXT.TXT", "next")};
    WriteParts(dir, "SET.AR1", MemberStream(members));

    MultiFileReader reader;
    reader.OpenArchive((dir / "SET.AR1").c_str());
    ArchiveEntry entry;
    EXPECT_EQ(ExtractNext(reader, entry, dir, "T"), data);
    // If the last 2 trailer bytes stayed unread, the reader would look for this header 2 bytes too
    // early and not find its tag.
    EXPECT_EQ(ExtractNext(reader, entry, dir, "N"), "next");
}

TEST(MultiFileReader, ArchiveAndHeaderChecks) {
    TempDir dir;
    std::string good = MemberStream({StoredMember("A.TXT", "a")});
    std::string badTag = good;
    badTag[1] = 'X';
    std::string unterminated = good;
    // Fills the whole name field, its last byte included, so that no zero ends the name inside the
    // field.
    for (unsigned i = 0; i < kEntryNameSize; ++i)
        unterminated[entry_offset::name + i] = 'N';
    struct Case {
        const char* what;
        std::string file;
        Thrown expected;
        bool hasMember;
    };
    // An empty expectation means that nothing is thrown. A file with just the archive header is a
    // valid archive without members, and the four bytes behind its tag are not checked. The 345
    // bytes of the trailing case are one short of an entry header: a started header is an error,
    // while no header at all is a normal end.
    const Case cases[] = {
        {"header only", "mflh\x01\x02\x03\x04", {}, false},
        {"seven bytes", "mflh\0\0\0", {"CFileException", 14}, false},
        {"not an archive", std::string("MFLH\0\0\0\0", 8), {"CMultiFileException", 2}, false},
        {"trailing bytes shorter than a header",
         std::string("mflh\0\0\0\0", 8) + good.substr(0, 345),
         {"CFileException", 14},
         false},
        {"entry without its tag",
         std::string("mflh\0\0\0\0", 8) + badTag,
         {"CMultiFileException", 3},
         false},
        {"name without its zero",
         std::string("mflh\0\0\0\0", 8) + unterminated,
         {"CMultiFileException", 3},
         false},
        {"one member", std::string("mflh\0\0\0\0", 8) + good, {}, true},
    };
    for (const Case& c : cases) {
        dir.WriteFile("CASE.AR1", c.file);
        MultiFileReader reader;
        ArchiveEntry entry;
        bool hasMember = false;
        // Opening and the first header read share one guarded call, since some cases fail at the
        // one and some at the other. The flag lives outside and stays false when either throws.
        Thrown thrown = Catch([&] {
            reader.OpenArchive((dir / "CASE.AR1").c_str());
            hasMember = reader.ReadNextEntry(entry);
        });
        EXPECT_EQ(thrown, c.expected) << c.what;
        EXPECT_EQ(hasMember, c.hasMember) << c.what;
    }
    MultiFileReader reader;
    EXPECT_EQ(Catch([&] { reader.OpenArchive((dir / "MISSING.AR1").c_str()); }),
              (Thrown{"CFileException", 2}));
}

// Reads and expands every member; gives what ended the walk and how many members came out whole.
Thrown ExpandAll(const TempDir& dir, const std::string& first, std::uint32_t members,
                 std::uint32_t expandedBytes, int* intact) {
    *intact = 0;
    MultiFileReader reader;
    // Has to come before the walk. With a count and size given, an archive that ends early on a
    // member border is an error; with 0 and 0 the reader knows no totals and takes such an end as
    // normal.
    reader.ExpectContents(members, expandedBytes);
    ArchiveEntry entry;
    return Catch([&] {
        reader.OpenArchive((dir / first).c_str());
        while (reader.ReadNextEntry(entry)) {
            entry.SetOutputPath((dir / "OUT").c_str());
            reader.Extract(entry);
            // Reached only when Extract returned, so the member that ended the walk with an
            // exception is not counted.
            ++*intact;
        }
    });
}

// Truncations of a three-part archive: A in part 1, B continued from part 1 into part 2, C
// continued from part 2 into part 3, D in part 3. With the profile's member count and size every
// cut is refused; without them, every cut that the bytes themselves show.
TEST(MultiFileReader, TruncatedArchivesAreRefused) {
    std::vector<TestMember> members = {StoredMember("A.TXT", SampleBytes(3000, 11, true)),
                                       StoredMember("B.BIN", SampleBytes(6000, 12, false)),
                                       ZlibMember("C.TXT", SampleBytes(9000, 13, true)),
                                       StoredMember("D.TXT", SampleBytes(2000, 14, true))};
    members[1].header.continued = 1;
    members[2].header.continued = 1;
    std::uint32_t expanded = 0;
    std::vector<std::size_t> headerAt;  // in the member stream
    std::size_t at = 0;
    for (const TestMember& m : members) {
        headerAt.push_back(at);
        at += kEntryHeaderSize + m.stored.size();
        expanded += m.header.expandedSize;
    }
    // B has 6000 stored bytes: 2000 stay in part 1 and 4000 go to part 2. The second cut halves
    // the stored bytes of C.
    const std::size_t cut1 = headerAt[1] + kEntryHeaderSize + 2000;
    const std::size_t cut2 = headerAt[2] + kEntryHeaderSize + members[2].stored.size() / 2;
    const std::string stream = MemberStream(members);
    // Offsets in the part files, behind their own 8-byte header.
    const std::size_t bHeader = 8 + headerAt[1];
    // A position in the stream becomes one in a part by taking off the cut where the part begins
    // and adding the part's header. For C that is 8 plus the 4000 bytes of B still to come, so
    // 4008.
    const std::size_t cHeader = 8 + headerAt[2] - cut1;
    const std::size_t dHeader = 8 + headerAt[3] - cut2;
    const Thrown endOfFile{"CFileException", 14};
    const Thrown none{};
    struct Case {
        const char* what;
        char part;           // the part file changed: '1', '2' or '3'
        std::size_t length;  // its new length (zeros added past its end); 0: removed
        Thrown withProfile;
        Thrown withoutProfile;
        int intactWithout;
    };
    // Cuts on a member border show only with the profile's totals. With part 1 cut inside B, the
    // reader goes on in part 2 as B is marked continued: 1000 + 4000 bytes are B's, and the last
    // 1000 are taken from what follows it, so it is the entry CRC that refuses the member. With
    // part 3 missing it is the zlib decoder that runs out of input, hence the other exception
    // class.
    const Case cases[] = {
        {"intact", '1', 8 + cut1, none, none, 4},
        {"part 1 cut to its 8-byte header", '1', 8, endOfFile, none, 0},
        {"inside A's header", '1', 8 + 100, endOfFile, endOfFile, 0},
        {"inside A's stored bytes", '1', 8 + kEntryHeaderSize + 1000, endOfFile, endOfFile, 0},
        {"part 1 at B's header", '1', bHeader, endOfFile, none, 1},
        {"inside B's header", '1', bHeader + kEntryHeaderSize - 1, endOfFile, endOfFile, 1},
        {"inside B's bytes on part 1", '1', bHeader + kEntryHeaderSize + 1000,
         Thrown{"CMultiFileException", 5}, Thrown{"CMultiFileException", 5}, 1},
        {"part 2 at C's header", '2', cHeader, endOfFile, none, 2},
        {"inside C's header", '2', cHeader + 200, endOfFile, endOfFile, 2},
        {"part 3 at D's header", '3', dHeader, endOfFile, none, 3},
        {"inside D's stored bytes", '3', dHeader + kEntryHeaderSize + 500, endOfFile, endOfFile, 3},
        {"bytes after D short of a header", '3', 8 + stream.size() - cut2 + 17, endOfFile,
         endOfFile, 4},
        {"part 3 missing", '3', 0, Thrown{"CZLibException", 4}, Thrown{"CZLibException", 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a removed or shortened part cannot affect the next
        // one.
        TempDir dir;
        WriteParts(dir, "CUT.AR1", stream, {cut1, cut2});
        std::string name = std::string("CUT.AR") + c.part;
        std::string bytes = dir.ReadFile(name);
        // Guards the table itself: a length may add zeros behind the part's end, but fewer than an
        // entry header, so that the reader can never take them for a whole one.
        ASSERT_TRUE(c.length == 0 || c.length < bytes.size() + kEntryHeaderSize);
        if (c.length == 0) {
            ASSERT_TRUE(disk::Remove(InstallPath(dir / name)));
        } else {
            bytes.resize(c.length, '\0');
            dir.WriteFile(name, bytes);
        }
        int intact = 0;
        EXPECT_EQ(ExpandAll(dir, "CUT.AR1", 4, expanded, &intact), c.withProfile);
        // This second run starts its count again from zero, so the number compared below belongs
        // to the run without the profile.
        EXPECT_EQ(ExpandAll(dir, "CUT.AR1", 0, 0, &intact), c.withoutProfile);
        EXPECT_EQ(intact, c.intactWithout);
    }
}

TEST(MultiFileReader, CrcAndMethodFailuresLeaveAClosedStampedFile) {
    TempDir dir;
    TestMember unchecked = StoredMember("ZERO.TXT", "damaged");
    // A CRC of 0 in the header means that there is none to compare, so this member is accepted.
    unchecked.header.crc = 0;
    TestMember mismatch = StoredMember("BAD.TXT", "damaged");
    // Flipping one bit gives a value different from the true CRC, whatever that is.
    mismatch.header.crc ^= 1;
    TestMember unknown = RawMember("SEVEN.BIN", 7, "", "");
    struct Case {
        TestMember member;
        Thrown expected;
        std::string content;
    };
    const Case cases[] = {
        {unchecked, {}, "damaged"},
        {mismatch, {"CMultiFileException", 5}, "damaged"},
        {unknown, {"CMultiFileException", 1}, ""},
    };
    for (const Case& c : cases) {
        WriteParts(dir, "CASE.AR1", MemberStream({c.member}));
        MultiFileReader reader;
        ArchiveEntry entry;
        reader.OpenArchive((dir / "CASE.AR1").c_str());
        ASSERT_TRUE(reader.ReadNextEntry(entry));
        entry.SetOutputPath((dir / "OUT").c_str());
        EXPECT_EQ(Catch([&] { reader.Extract(entry); }), c.expected) << c.member.header.name;
        EXPECT_TRUE(dir.HostExists("OUT"));
        // All cases write to the same OUT. The empty content expected for the unknown method
        // therefore also shows that the file was made anew before the method was refused, and not
        // left over from the case before.
        EXPECT_EQ(dir.ReadFile("OUT"), c.content);
        if (c.expected.cause != 1) {
            // A CRC mismatch is thrown only after the output is closed and has its time, so the
            // caller finds a complete file with the refused content.
            EXPECT_FALSE(entry.IsOpen());
            CFileStatus status;
            ASSERT_TRUE(CFile::GetStatus((dir / "OUT").c_str(), status));
            EXPECT_EQ(status.m_mtime, c.member.header.modifiedTime);
        }
    }
}

TEST(MultiFileReader, EveryZlibMemberKeepsACheckOfItsBytes) {
    // A member with an entry CRC is inflated raw and checked by that CRC; a member without one
    // (CRC 0) keeps the Adler-32 check of its zlib stream. Level 0 stores the bytes as they are,
    // so that a changed byte of content is no error of the deflate data.
    const std::string data = SampleBytes(5000, 11, true);
    const TestMember good = ZlibMember("Z.TXT", data, 0);
    TestMember content = good;
    // Byte 1000 lies well inside the 5000 bytes of content, behind the few bytes in front of them,
    // so neither the deflate structure nor the trailer is touched.
    content.stored[1000] = static_cast<char>(content.stored[1000] ^ 0x40);
    TestMember trailer = good;
    // The last stored byte belongs to the Adler-32 trailer. With an entry CRC the trailer is
    // passed over unchecked, so this change goes unnoticed and the content is still right.
    trailer.stored.back() = static_cast<char>(trailer.stored.back() ^ 0x01);
    struct Case {
        const char* what;
        TestMember member;
        bool withCrc;
        Thrown expected;
    };
    const Case cases[] = {
        {"changed content, entry CRC", content, true, {"CMultiFileException", 5}},
        {"changed content, no entry CRC", content, false, {"CZLibException", 3}},
        {"changed trailer, entry CRC", trailer, true, {}},
        {"changed trailer, no entry CRC", trailer, false, {"CZLibException", 3}},
        {"intact, no entry CRC", good, false, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TestMember member = c.member;
        if (!c.withCrc) member.header.crc = 0;
        WriteParts(dir, "SET.AR1", MemberStream({member, StoredMember("NEXT.TXT", "next")}));
        MultiFileReader reader;
        reader.OpenArchive((dir / "SET.AR1").c_str());
        ArchiveEntry entry;
        ASSERT_TRUE(reader.ReadNextEntry(entry));
        entry.SetOutputPath((dir / "OUT").c_str());
        EXPECT_EQ(Catch([&] { reader.Extract(entry); }), c.expected) << c.what;
        // After a zlib failure the entry may still hold its output open, and it is used again
        // below. The call is made in the accepted cases too, where the output is already closed.
        entry.Abort();
        // A member refused by its CRC, or accepted, leaves the reader at the next header.
        if (c.expected.kind != "CZLibException") {
            EXPECT_EQ(ExtractNext(reader, entry, dir, "N"), "next") << c.what;
        }
    }
}

TEST(MultiFileReader, CodecsStartAfreshAfterAMemberRefusedByItsCrc) {
    TempDir dir;
    std::string text = SampleBytes(20000, 12, true);
    std::string lzhContent;
    // Level 0 again, so that the changed byte passes the decoder and the member is refused only at
    // its end, by the entry CRC.
    TestMember zlibBad = ZlibMember("ZBAD.TXT", text, 0);
    zlibBad.stored[3000] = static_cast<char>(zlibBad.stored[3000] ^ 0x40);
    TestMember lzhBad = LzhMember("LBAD.TXT", FixtureNamed("text"), &lzhContent);
    // The data itself is sound and only the CRC in the header is wrong, so the LZH codec runs
    // through the whole member before the refusal and has full tables and a used window behind it.
    lzhBad.header.crc ^= 1;
    TestMember lzhGood = LzhMember("L.TXT", FixtureNamed("text"), &lzhContent);
    WriteParts(dir, "SET.AR1",
               MemberStream({zlibBad, lzhBad, ZlibMember("Z.TXT", text, 6), lzhGood}));
    MultiFileReader reader;
    reader.OpenArchive((dir / "SET.AR1").c_str());
    ArchiveEntry entry;
    for (const char* name : {"ZBAD", "LBAD"}) {
        ASSERT_TRUE(reader.ReadNextEntry(entry));
        entry.SetOutputPath((dir / name).c_str());
        // No Abort is needed between these members, because a CRC refusal comes with the output
        // already closed and the reader at the next header.
        EXPECT_EQ(Catch([&] { reader.Extract(entry); }), (Thrown{"CMultiFileException", 5}));
    }
    EXPECT_EQ(ExtractNext(reader, entry, dir, "Z"), text);
    EXPECT_EQ(ExtractNext(reader, entry, dir, "L"), lzhContent);
    EXPECT_FALSE(reader.ReadNextEntry(entry));
}

TEST(MultiFileReader, MissingNextPartFailsTheMember) {
    TempDir dir;
    std::string data = SampleBytes(12000, 7, true);
    std::string lzhContent;
    TestMember lzh = LzhMember("L.TXT", FixtureNamed("text"), &lzhContent);
    struct Case {
        TestMember member;
        Thrown expected;
    };
    // The same loss is reported by whoever notices it: as an end of file for stored and LZH
    // members, and as an error of the zlib decoder for deflated ones.
    const Case cases[] = {
        {StoredMember("S.TXT", data), {"CFileException", 14}},
        {ZlibMember("Z.TXT", data), {"CZLibException", 4}},
        {lzh, {"CFileException", 14}},
    };
    for (const Case& c : cases) {
        TestMember member = c.member;
        member.header.continued = 1;
        std::string stream = MemberStream({member});
        // No cuts are given, so this is the only part: the header and half of the stored bytes,
        // with the member marked as going on in a part that does not exist.
        WriteParts(dir, "CUT.AR1", stream.substr(0, kEntryHeaderSize + member.stored.size() / 2));
        MultiFileReader reader;
        ArchiveEntry entry;
        reader.OpenArchive((dir / "CUT.AR1").c_str());
        ASSERT_TRUE(reader.ReadNextEntry(entry));
        entry.SetOutputPath((dir / "OUT").c_str());
        EXPECT_EQ(Catch([&] { reader.Extract(entry); }), c.expected) << member.header.name;
        // Reads after the part ended deliver nothing.
        char byte;
        // The failed switch leaves the reader at a lasting end: a read gives 0 bytes and the next
        // header request answers false instead of throwing again.
        EXPECT_EQ(reader.Read(&byte, 1), 0u);
        EXPECT_FALSE(reader.ReadNextEntry(entry));
    }
}

TEST(MultiFileReader, BlockHookAnsweringStopEndsTheReadOfEveryMethod) {
    std::string lzhContent;
    std::string noise = SampleBytes(20000, 9, false);
    const TestMember members[] = {StoredMember("S.BIN", noise), ZlibMember("Z.BIN", noise),
                                  LzhMember("L.BIN", FixtureNamed("binary"), &lzhContent)};
    for (const TestMember& member : members) {
        SCOPED_TRACE(member.header.Name());
        // The member must be longer than three blocks. Otherwise a read that ended after the first
        // one could be just the end of the data and would prove nothing about the hook.
        ASSERT_GT(member.stored.size(), 3u * 4096u);
        TempDir dir;
        WriteParts(dir, "SET.AR1", MemberStream({member}));
        RecordingReader reader;
        reader.stopAtBoundary = true;
        reader.OpenArchive((dir / "SET.AR1").c_str());
        ArchiveEntry entry;
        ASSERT_TRUE(reader.ReadNextEntry(entry));
        entry.SetOutputPath((dir / "OUT").c_str());
        EXPECT_EQ(Catch([&] { reader.Extract(entry); }), (Thrown{"CUserException", 0}));
        // Nothing was read after the block whose hook answered stop, and the codec went with
        // the exception: the output is left open for the caller, short of the member.
        EXPECT_EQ(reader.boundaries, (std::vector<std::int32_t>{4096}));
        EXPECT_EQ(reader.GetReadCount(), 4096);
        EXPECT_TRUE(entry.IsOpen());
        // The decoders may have written part of the member by then, so the test asks only for less
        // than the full size.
        EXPECT_LT(entry.GetWriteCount(), static_cast<std::int32_t>(member.header.expandedSize));
        entry.Abort();
    }
}

TEST(ArchiveEntry, MemberFileNameIsTheLastComponentAndMustBeSafe) {
    struct Case {
        const char* name;
        const char* fileName;  // null: refused
    };
    // Only the part behind the last backslash or slash counts, which is why leading ".." folders
    // do no harm. An empty part, "." and "..", and one with a colon are refused. Device names are
    // compared without regard to case, up to the first dot and without trailing blanks: "PRN .DAT"
    // and "lpt9.x.y" are refused. The whole stem has to match, with one digit from 1 to 9 for COM
    // and LPT, so COM10, LPT0 and CONSOLE pass.
    const Case cases[] = {
        {"README.TXT", "README.TXT"},
        {"SUB\\DIR\\TOOL.EXE", "TOOL.EXE"},
        {"sub/dir/x.bin", "x.bin"},
        {"..\\..\\WIN.INI", "WIN.INI"},
        {"", nullptr},
        {"DIR\\", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"A/..", nullptr},
        {"C:", nullptr},
        {"C:EVIL.EXE", nullptr},
        {"DIR\\X:Y", nullptr},
        {"CON", nullptr},
        {"nul.txt", nullptr},
        {"SUB\\Aux.Log", nullptr},
        {"PRN .DAT", nullptr},
        {"COM1", nullptr},
        {"lpt9.x.y", nullptr},
        {"CONSOLE.TXT", "CONSOLE.TXT"},
        {"COM10", "COM10"},
        {"LPT0.TXT", "LPT0.TXT"},
        {"NULL", "NULL"},
        {"XCON.TXT", "XCON.TXT"},
    };
    for (const Case& c : cases) {
        ArchiveEntry entry;
        entry.SetName(c.name);
        std::string got;
        Thrown thrown = Catch([&] { got = entry.GetMemberFileName(); });
        if (c.fileName) {
            EXPECT_EQ(got, c.fileName) << c.name;
            EXPECT_EQ(thrown, Thrown{}) << c.name;
        } else {
            EXPECT_EQ(thrown, (Thrown{"CFileException", 3})) << c.name;
        }
    }
}

TEST(ArchiveEntry, FillFromFileTakesTimeAttributesAndSize) {
    TempDir dir;
    dir.WriteFile("SOURCE.TXT", "twelve bytes");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus((dir / "SOURCE.TXT").c_str(), status));
    // A fixed time and attribute are put on the file first, so that the values in the header can
    // be told from those of a file just written.
    status.m_mtime = 1000000000;
    status.m_attribute = 0x01;
    CFile::SetStatus((dir / "SOURCE.TXT").c_str(), status);

    ArchiveEntry entry;
    // FillFromFile finds the file by the entry's name, so here the name is a full path and not a
    // member name.
    entry.SetName((dir / "SOURCE.TXT").c_str());
    entry.FillFromFile();
    EXPECT_EQ(entry.Header().modifiedTime, 1000000000);
    EXPECT_EQ(entry.Header().expandedSize, 12u);
    EXPECT_EQ(entry.Header().attributes & 0x01, 0x01);
    // The upper byte of the header's attribute field must come out as zero.
    EXPECT_EQ(entry.Header().attributes & 0xFF00, 0);
    entry.SetName((dir / "NONE.TXT").c_str());
    EXPECT_EQ(Catch([&] { entry.FillFromFile(); }), (Thrown{"CFileException", 2}));
}
