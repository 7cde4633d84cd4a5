// Source files in diskette order, archives that go on on the next diskette, the numbered sibling
// folders of a copy on a hard disk, the prompt's text, and the progress figures.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "lh5_members.h"
#include "paths/disk_actions.h"

namespace {

namespace fs = std::filesystem;

// The diskette search and the progress need the user alone: no file there meets an existing copy.
class DisketteTest : public EngineTest {
  protected:
    DisketteTest() { WithoutServices(); }

    // A single drive folder for the diskettes: DRIVE has no number, so nothing but the prompt can
    // bring the next diskette; the prompt "inserts" it by copying that diskette's folder there.
    void UseDrive() {
        disk::MakeDirectory(InstallPath(dir / "DRIVE\\"), false);
        Insert(1);
        sourceFolder = dir / "DRIVE\\";
        user.onPrompt = [this](int number) {
            Insert(number);
            return true;
        };
    }
    void Insert(int number) {
        std::string drive = os::ToHostPath((dir / "DRIVE").c_str());
        for (const auto& entry : fs::directory_iterator(drive))
            fs::remove(entry.path());
        std::string disk = os::ToHostPath(DiskFolder(number).c_str());
        disk.pop_back();  // the trailing separator
        for (const auto& entry : fs::directory_iterator(disk))
            fs::copy_file(entry.path(), fs::path(drive) / entry.path().filename());
    }
};

TEST_F(DisketteTest, FilesAreTakenInDisketteOrderAndArchivesFollowTheirParts) {
    FileGroup& main = AddGroup("Main");
    FileGroup& extra = AddGroup("Extra", false);
    std::string big = SampleBytes(30000, 3, false);
    // SPAN.1 starts on diskette 1 and goes on over diskettes 2 and 3 inside BIG.BIN, whose
    // continued flag lets the reader follow it. Cuts are offsets in the member stream.
    TestMember large = Member("BIG.BIN", big, 0);
    large.header.continued = 1;
    std::size_t bigData = 346 + 5 + 346;
    WriteArchive("SPAN.1", {Member("SMALL.TXT", "small", 0), large}, 1,
                 {bigData + 10000, bigData + 20000});
    dir.WriteFile("SET\\DISK01\\ONE.TXT", "one");
    dir.WriteFile("SET\\DISK03\\THREE.TXT", "three");
    dir.WriteFile("SET\\DISK03\\OTHER.TXT", "other");
    // Read in a mixed order; the list puts them in diskette order.
    AddSourceFile("THREE.TXT", SourceFile::kPlainFile, 5, 3, false, 0, main);
    AddSourceFile("SPAN.1", SourceFile::kArchive, 30005, 1, true, 0, main);
    AddSourceFile("ONE.TXT", SourceFile::kPlainFile, 3, 1, false, 1, main);
    AddSourceFile("OTHER.TXT", SourceFile::kPlainFile, 5, 3, false, 0, extra);
    UseDrive();

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    EXPECT_FALSE(result.Stopped());
    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(user.shownFiles, (std::vector<std::string>{"ONE.TXT", "SPAN.1", "THREE.TXT"}));
    // Diskette 1 was in the drive; 2 and 3 were asked for while BIG.BIN was read; THREE.TXT was
    // then on the diskette in the drive. The unselected group's file was never asked for.
    EXPECT_EQ(user.prompts, (std::vector<int>{2, 3}));
    EXPECT_EQ(dir.ReadFile("APP\\BIG.BIN"), big);
    EXPECT_EQ(dir.ReadFile("APP\\DATA\\ONE.TXT"), "one");
    EXPECT_EQ(dir.ReadFile("APP\\THREE.TXT"), "three");
    EXPECT_FALSE(dir.HostExists("APP\\OTHER.TXT"));
    EXPECT_EQ(engine->BytesDone(), 3u + 5u + 30000u + 5u);
}

TEST_F(DisketteTest, RefusedOrMissingDisketteStopsWithoutQuestion) {
    // Refused by the user, or nobody there to insert it: the copy stops and says which, and the
    // run log names the diskette and where it was looked for.
    for (bool nobody : {false, true}) {
        SCOPED_TRACE(nobody ? "nobody there" : "refused");
        StartOver(true);
        FileGroup& main = AddGroup("Main");
        dir.WriteFile("SET\\DISK02\\TWO.TXT", "two");
        dir.WriteFile("SET\\DISK02\\MORE.TXT", "more");
        AddSourceFile("TWO.TXT", SourceFile::kPlainFile, 3, 2, false, 0, main);
        AddSourceFile("MORE.TXT", SourceFile::kPlainFile, 4, 2, false, 0, main);
        UseDrive();
        int asked = 0;
        user.onPrompt = [&](int) {
            ++asked;
            return false;
        };
        if (nobody) WithoutUser();
        runLog.lines.clear();

        EXPECT_EQ(RunCopy(), CopyResult::End::stopped);
        EXPECT_EQ(result.stop, nobody ? CopyStop::disketteMissing : CopyStop::disketteRefused);
        EXPECT_EQ(asked, nobody ? 0 : 1);
        EXPECT_TRUE(user.asked.empty());
        EXPECT_TRUE(FilesIn("YES\\").empty());
        ASSERT_FALSE(runLog.lines.empty());
        EXPECT_EQ(runLog.lines.back(), "diskette 2 \"\" missing: TWO.TXT is neither in " +
                                           dir / "DRIVE\\" + " nor in its numbered sibling folder" +
                                           (nobody ? "" : "; the user refused it"));
        userInUse = &user;
    }
}

TEST_F(DisketteTest, RefusedNextPartAbortsAndReportsTheTruncatedMember) {
    FileGroup& main = AddGroup("Main");
    TestMember large = Member("BIG.BIN", SampleBytes(20000, 5, false), 0);
    large.header.continued = 1;
    WriteArchive("SPAN.1", {large}, 1, {346 + 10000});
    UseDrive();
    user.onPrompt = [](int) { return false; };
    AddSourceFile("SPAN.1", SourceFile::kArchive, 20000, 1, true, 0, main);

    RunCopy();

    // The refusal is why the copy stopped, though the cut member was asked about after it.
    EXPECT_EQ(result.stop, CopyStop::disketteRefused);
    EXPECT_EQ(user.prompts, (std::vector<int>{2}));
    ASSERT_EQ(user.asked.size(), 1u);
    EXPECT_TRUE(FilesIn("APP\\").empty());
}

// A member of each method whose stored bytes run on past its first part file's end, cut 6000
// stored bytes in (the first block of 4096 is whole in the first part): either the member goes on
// in a second part on diskette 2, which only the prompt can bring, or the archive just ends there.
// Any read past the first block then shows, as a prompt or as a question about the cut member.
constexpr std::size_t kCutAt = kEntryHeaderSize + 6000;

TestMember MemberOfMethod(std::uint32_t method, const std::string& content) {
    if (method == methodLzh) {
        std::string ignored;
        TestMember member = LzhMember("BIG.BIN", FixtureNamed("binary"), &ignored);
        member.header.destinationId = 0;
        return member;
    }
    return Member("BIG.BIN", content, 0, method == methodDeflate);
}

class CancelAtFirstBlockTest
    : public DisketteTest,
      public ::testing::WithParamInterface<std::tuple<std::uint32_t, bool>> {};

TEST_P(CancelAtFirstBlockTest, ReadsNoFurtherBlockAndAsksForNoDiskette) {
    const auto [method, continues] = GetParam();
    FileGroup& main = AddGroup("Main");
    TestMember member = MemberOfMethod(method, SampleBytes(30000, 11, false));
    member.header.continued = continues ? 1 : 0;
    ASSERT_GT(member.stored.size(), 6000u + 4096u);
    if (continues) {
        WriteArchive("SPAN.1", {member}, 1, {kCutAt});
    } else {
        WriteArchive("SPAN.1", {member});
        std::string part = dir.ReadFile("SET\\DISK01\\SPAN.1");
        dir.WriteFile("SET\\DISK01\\SPAN.1", part.substr(0, kArchiveHeaderSize + kCutAt));
    }
    dir.WriteFile("SET\\DISK02\\NEXT.TXT", "next");
    AddSourceFile("SPAN.1", SourceFile::kArchive, 30000, 1, continues, 0, main);
    AddSourceFile("NEXT.TXT", SourceFile::kPlainFile, 4, 2, false, 0, main);
    UseDrive();
    // Cancel pressed before the copy began: asked at the member's first block.
    user.cancelRequested = true;

    EXPECT_EQ(RunCopy(), CopyResult::End::stopped);

    EXPECT_EQ(user.confirmations, 1);
    EXPECT_TRUE(result.Stopped());
    EXPECT_TRUE(user.prompts.empty());
    EXPECT_EQ(user.shownFiles, (std::vector<std::string>{"SPAN.1"}));
    EXPECT_TRUE(user.asked.empty());
    // Neither the member, nor its temporary file, nor the later file.
    EXPECT_TRUE(FilesIn("APP\\").empty());
    EXPECT_EQ(LogRecord("Main", "BIG.BIN"), "");
}

INSTANTIATE_TEST_SUITE_P(MethodsAndParts, CancelAtFirstBlockTest,
                         ::testing::Combine(::testing::Values(methodStored, methodDeflate,
                                                              methodLzh),
                                            ::testing::Bool()));

TEST_F(DisketteTest, CancelWaitingAtThePartsEndIsAnsweredBeforeTheDiskette) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "Yes" : "No");
        std::string app = StartOver(confirm);
        FileGroup& main = AddGroup("Main");
        std::string noise = SampleBytes(30000, 12, false);
        TestMember member = Member("BIG.BIN", noise, 0);
        member.header.continued = 1;
        WriteArchive("SPAN.1", {member}, 1, {kCutAt});
        AddSourceFile("SPAN.1", SourceFile::kArchive, 30000, 1, true, 0, main);
        UseDrive();
        // Pressed after the first block was answered; the part ends before the next block.
        user.onProgress = [&] {
            if (user.percents.size() == 1) user.cancelRequested = true;
        };

        RunCopy();

        EXPECT_EQ(user.confirmations, 1);
        EXPECT_EQ(result.Stopped(), confirm);
        EXPECT_TRUE(user.asked.empty());
        if (confirm) {
            EXPECT_TRUE(user.prompts.empty());
            EXPECT_TRUE(FilesIn(app).empty());
        } else {
            EXPECT_EQ(user.prompts, (std::vector<int>{2}));
            EXPECT_EQ(dir.ReadFile(app + "BIG.BIN"), noise);
        }
    }
}

TEST_F(DisketteTest, CancelWaitingWhenTheNextFileNeedsADisketteIsAnsweredFirst) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "Yes" : "No");
        std::string app = StartOver(confirm);
        FileGroup& main = AddGroup("Main");
        dir.WriteFile("SET\\DISK01\\ONE.TXT", "one");
        dir.WriteFile("SET\\DISK02\\TWO.TXT", "two");
        AddSourceFile("ONE.TXT", SourceFile::kPlainFile, 3, 1, false, 0, main);
        AddSourceFile("TWO.TXT", SourceFile::kPlainFile, 3, 2, false, 0, main);
        UseDrive();
        // Pressed while the file of diskette 2 is begun: it has no block before the prompt.
        user.onSourceFile = [&](const std::string& name) {
            if (name == "TWO.TXT") user.cancelRequested = true;
        };

        RunCopy();

        EXPECT_EQ(user.confirmations, 1);
        const std::vector<int> prompts = confirm ? std::vector<int>{} : std::vector<int>{2};
        const std::vector<std::string> installed =
            confirm ? std::vector<std::string>{"ONE.TXT"}
                    : std::vector<std::string>{"ONE.TXT", "TWO.TXT"};
        EXPECT_EQ(user.prompts, prompts);
        EXPECT_EQ(result.stop, confirm ? CopyStop::cancelled : CopyStop::none);
        EXPECT_EQ(FilesIn(app), installed);
    }
}

TEST_F(DisketteTest, PlainFileNotCopiedStillNeedsItsDiskette) {
    FileGroup& main = AddGroup("Main");
    dir.WriteFile("SET\\DISK02\\NOTE.TXT", "note");
    AddSourceFile("NOTE.TXT", SourceFile::kPlainFile, 4, 2, false, -1, main);
    UseDrive();

    RunCopy();

    EXPECT_EQ(user.prompts, (std::vector<int>{2}));
    EXPECT_TRUE(FilesIn("APP\\").empty());
    EXPECT_EQ(engine->BytesDone(), 4u);
}

TEST_F(DisketteTest, NumberedFoldersNeedNoPrompt) {
    FileGroup& main = AddGroup("Main");
    dir.WriteFile("SET\\DISK03\\THREE.TXT", "three");
    dir.WriteFile("SET\\DISK03\\AGAIN.TXT", "again");
    AddSourceFile("THREE.TXT", SourceFile::kPlainFile, 5, 3, false, 0, main);
    AddSourceFile("AGAIN.TXT", SourceFile::kPlainFile, 5, 3, false, 0, main);

    RunCopy();

    EXPECT_TRUE(user.prompts.empty());
    EXPECT_EQ(result.sourceFolder, DiskFolder(3));
    EXPECT_EQ(FilesIn("APP\\"), (std::vector<std::string>{"AGAIN.TXT", "THREE.TXT"}));
}

// A member that runs on past the last part the set has: a second part cut short asks for a
// third that never existed. When the folder of diskette 3 is there without it, or the profile
// names no diskette 3, that is damaged media, found without a prompt; a third part at hand is
// still read, and from one drive a named diskette 3 is still asked for.
struct PartCase {
    const char* name;
    bool thirdPart;   // the member's last part is there, on diskette 3
    bool fromDrive;   // one drive, where only a prompt brings a diskette
    bool namesThird;  // the profile names a file of diskette 3
};

class PartCutShortTest : public DisketteTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(PartCutShortTest, IsDamagedMediaNotAMissingDiskette) {
    const PartCase& c = GetParam();
    FileGroup& main = AddGroup("Main");
    TestMember large = Member("BIG.BIN", SampleBytes(30000, 5, false), 0);
    large.header.continued = 1;
    WriteArchive("SPAN.1", {large}, 1, {346 + 10000, 346 + 20000});
    if (!c.thirdPart) fs::remove(os::ToHostPath(DiskFolder(3).c_str()) + "SPAN.3");
    if (c.fromDrive) UseDrive();
    AddSourceFile("SPAN.1", SourceFile::kArchive, 30000, 1, true, 0, main);
    if (c.namesThird) {
        dir.WriteFile("SET\\DISK03\\THREE.TXT", "three");
        AddSourceFile("THREE.TXT", SourceFile::kPlainFile, 5, 3, false, 0, main);
    }
    bool asksForThird = c.fromDrive && c.namesThird;
    if (asksForThird)
        user.onPrompt = [this](int number) {
            if (number == 3) return false;
            Insert(number);
            return true;
        };

    RunCopy();

    if (asksForThird) {
        EXPECT_EQ(user.prompts, (std::vector<int>{2, 3}));
        EXPECT_EQ(result.stop, CopyStop::disketteRefused);
        return;
    }
    if (c.thirdPart) {
        EXPECT_TRUE(user.asked.empty());
        EXPECT_EQ(FilesIn("APP\\"), (std::vector<std::string>{"BIG.BIN"}));
        return;
    }
    EXPECT_EQ(user.asked, (std::vector<std::string>{"SPAN.1: CFileException 14"}));
    EXPECT_EQ(user.failures, (std::vector<CopyFailure>{CopyFailure::media}));
    EXPECT_EQ(user.prompts, c.fromDrive ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_EQ(FilesIn("APP\\"),
              c.namesThird ? std::vector<std::string>{"THREE.TXT"} : std::vector<std::string>{});
}

TEST_F(DisketteTest, ANextDisketteWhoseFolderIsGoneIsMissingNotDamaged) {
    // The set was copied without DISK02: the part is not known to be cut short, and nobody is
    // there to bring the diskette.
    FileGroup& main = AddGroup("Main");
    TestMember large = Member("BIG.BIN", SampleBytes(30000, 5, false), 0);
    large.header.continued = 1;
    WriteArchive("SPAN.1", {large}, 1, {346 + 10000});
    fs::remove_all(os::ToHostPath(DiskFolder(2).c_str()));
    AddSourceFile("SPAN.1", SourceFile::kArchive, 30000, 1, true, 0, main);
    WithoutUser();
    RunCopy();
    EXPECT_EQ(result.stop, CopyStop::disketteMissing);
}

INSTANTIATE_TEST_SUITE_P(Parts, PartCutShortTest,
                         ::testing::Values(PartCase{"cut_short", false, false, false},
                                           PartCase{"cut_short_one_drive", false, true, false},
                                           PartCase{"third_folder_without_it", false, false, true},
                                           PartCase{"third_named_one_drive", false, true, true},
                                           PartCase{"three_parts", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberedSibling, FromTheLastTwoCharactersOfTheFolder) {
    struct Case {
        const char* wanted;
        int diskette;
        const char* sibling;  // null: none is tried
    } cases[] = {
        {"C:\\SETUP\\DISK01\\A.1", 3, "C:\\SETUP\\DISK03\\A.1"},
        {"C:\\SETUP\\DISK09\\A.1", 100, "C:\\SETUP\\DISK100\\A.1"},
        {"C:\\SETUP\\DISK00\\A.1", 2, nullptr},
        {"C:\\SETUP\\DISK1\\A.1", 2, nullptr},
        {"A:\\A.1", 2, nullptr},
        {"C:\\12\\A.1", 4, "C:\\04\\A.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        InstallPath sibling;
        bool found = NumberedSiblingPath(c.wanted, c.diskette, &sibling);
        EXPECT_EQ(found, c.sibling != nullptr);
        if (c.sibling) {
            EXPECT_EQ(sibling.Text(), c.sibling);
        }
    }
}

TEST(DiskettePrompt, TextWithAndWithoutLabel) {
    std::string label = "Tandril Disk 2";
    EXPECT_EQ(DiskettePromptText(&label, 2, "A"),
              "Please insert the diskette labelled 'Tandril Disk 2' in drive A:");
    EXPECT_EQ(DiskettePromptText(nullptr, 2, "A"), "Please insert diskette 2 in drive A:");
    std::string empty;
    EXPECT_EQ(DiskettePromptText(&empty, 7, "B"), "Please insert diskette 7 in drive B:");
    std::string huge(2000, 'L');
    EXPECT_EQ(DiskettePromptText(&huge, 1, "A").size(), 511u);
}

TEST(CopyPercent, Rules) {
    struct Case {
        std::uint32_t written, size;
        int percent;
    } cases[] = {
        {0, 0, 100},
        {5, 0, 100},
        {0, 10, 0},
        {5, 10, 50},
        {10, 10, 100},
        {30, 10, 100},
        {50000000u, 100000000u, 50},  // beyond what 32-bit written × 100 holds
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyPercent(c.written, c.size), c.percent) << c.written << "/" << c.size;
}

TEST_F(DisketteTest, ProgressFollowsTheBytesOfTheCopy) {
    FileGroup& main = AddGroup("Main");
    WriteArchive("A.1", {Member("FIRST.BIN", std::string(10000, 'a'), 0),
                         Member("SECOND.BIN", std::string(10000, 'b'), 0)});
    AddSourceFile("A.1", SourceFile::kArchive, 20000, 1, false, 0, main);

    RunCopy();

    ASSERT_FALSE(user.percents.empty());
    for (int percent : user.percents) {
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }
    // The gauge ends at the total, the last file shown complete.
    EXPECT_EQ(user.lastPosition, 20000u);
    EXPECT_EQ(user.percents.back(), 100);
    EXPECT_EQ(user.lastDestination, dir / "APP\\SECOND.BIN");
}

}  // namespace
