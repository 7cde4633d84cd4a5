// The digest of an archive's member headers in its profile record: an archive whose headers no
// longer give it is refused as damaged, one byte changed in any member name included; a record
// without a digest (a set written before it) installs as it always did.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/header_digest.h"
#include "engine_fixture.h"

namespace {

class HeaderDigestTest : public EngineTest {
  protected:
    HeaderDigestTest() { WithoutServices(); }

    // Three members for destination 0, named after the archive.
    static std::vector<TestMember> Members(const std::string& stem) {
        return {Member(stem + "A.TXT", "first", 0), Member(stem + "BB.TXT", "second", 0),
                Member(stem + "C.DAT", "third", 0)};
    }
    static std::string DigestOf(const std::vector<TestMember>& members) {
        HeaderDigest digest;
        for (const TestMember& m : members)
            digest.Add(m.header);
        return digest.Text();
    }
    void AddArchive(const std::string& name, const std::string& digest, const FileGroup& group) {
        files.Insert(std::make_unique<SourceFile>(name, SourceFile::kArchive, 16, 3, 1, false, 0,
                                                  digest, &group));
    }
};

// Where a name is changed: member, byte of its name after the archive's stem, the byte put
// there. The last byte of each name is its terminating zero: a character there lengthens the name.
struct Flip {
    int member;
    std::size_t at;
    char to;
};
const Flip kFlips[] = {
    {0, 0, 'X'}, {0, 1, '_'}, {0, 2, 'S'}, {0, 5, 'X'}, {1, 0, 'Y'}, {1, 1, 'C'},
    {1, 2, '-'}, {1, 3, 'S'}, {1, 4, 'Y'}, {1, 5, 'S'}, {1, 6, 'X'}, {2, 0, 'Z'},
    {2, 1, '_'}, {2, 2, 'E'}, {2, 4, 'X'}, {2, 5, '1'},
};

TEST_F(HeaderDigestTest, EveryNameFlipIsRefusedAndTheSoundArchiveInstalls) {
    FileGroup& group = AddGroup("Main");
    std::vector<std::string> expectedQuestions;
    int number = 0;
    for (const Flip& flip : kFlips) {
        std::string stem = "F" + std::to_string(number++);
        std::vector<TestMember> members = Members(stem);
        std::string recorded = DigestOf(members);
        char& byte = members[flip.member].header.name[stem.size() + flip.at];
        ASSERT_NE(byte, flip.to);
        byte = flip.to;
        WriteArchive(stem + ".AR1", members);
        AddArchive(stem + ".AR1", recorded, group);
        expectedQuestions.push_back(stem + ".AR1: CMultiFileException 3");
    }
    std::vector<TestMember> sound = Members("S");
    WriteArchive("SOUND.AR1", sound);
    AddArchive("SOUND.AR1", DigestOf(sound), group);

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    EXPECT_EQ(user.asked, expectedQuestions);
    EXPECT_EQ(result.filesNotInstalled, 16);
    EXPECT_FALSE(LogRecord("Main", "SA.TXT").empty());
    EXPECT_FALSE(LogRecord("Main", "SBB.TXT").empty());
}

TEST_F(HeaderDigestTest, ARecordWithoutADigestInstallsAsBefore) {
    FileGroup& group = AddGroup("Main");
    std::vector<TestMember> members = Members("O");
    members[1].header.name[7] = 'X';  // OBB.TXT becomes OBB.TXTX
    WriteArchive("OLD.AR1", members);
    AddArchive("OLD.AR1", "", group);
    // Field 5 holding some other text is no digest either.
    WriteArchive("OTHER.AR1", Members("P"));
    AddArchive("OTHER.AR1", "kept text", group);

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(FilesIn("APP\\"), (std::vector<std::string>{"OA.TXT", "OBB.TXTX", "OC.DAT", "PA.TXT",
                                                          "PBB.TXT", "PC.DAT"}));
}

TEST(HeaderDigestText, OnlyItsOwnFormIsADigest) {
    HeaderDigest digest;
    digest.Add(EntryHeader());
    std::uint32_t value = 0;
    ASSERT_TRUE(HeaderDigest::Parse(digest.Text(), &value));
    EXPECT_EQ(value, digest.Value());
    EXPECT_TRUE(HeaderDigest::Parse("h1:0123abcd", &value));
    EXPECT_EQ(value, 0x0123abcdu);
    for (const char* text : {"", "h1:", "h1:0123abc", "h1:0123abcd0", "h2:0123abcd", "H1:0123abcd",
                             "h1:0123abcg", "h1:0123ABCD", " h1:0123abcd"})
        EXPECT_FALSE(HeaderDigest::Parse(text, &value)) << text;
}

}  // namespace
