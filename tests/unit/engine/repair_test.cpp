// A repair: the plan of what a verify found (which files, read from which diskettes) and the
// engine putting those files back from where the install read them, asking for no other
// diskette.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/install_check.h"
#include "engine/repair_plan.h"
#include "engine_fixture.h"
#include "os/os.h"

namespace {

VerifiedFile Verified(const char* name, FileVerdict verdict, FileOrigin origin) {
    VerifiedFile file;
    file.path = InstallPath((std::string("C:\\APP\\") + name).c_str());
    file.verdict = verdict;
    file.record.name = name;
    file.record.origin = origin;
    return file;
}

}  // namespace

TEST(RepairPlan, TheDifferencesWithAPlaceInDisketteOrder) {
    VerifyReport report;
    report.files = {
        Verified("LATE.DAT", FileVerdict::missing, {3, "SET.AR3", true, 8}),
        Verified("GOOD.EXE", FileVerdict::intact, {1, "SET.AR1", true, 8}),
        Verified("SECOND.DAT", FileVerdict::contentChanged, {1, "SET.AR1", true, 9000}),
        Verified("FIRST.DAT", FileVerdict::sizeChanged, {1, "SET.AR1", true, 354}),
        Verified("PLAIN.TXT", FileVerdict::missing, {1, "PLAIN.TXT", false, 0}),
        Verified("OLD.DAT", FileVerdict::missing, {}),  // a record without its place
        Verified("NEWER.DLL", FileVerdict::keptNewer, {2, "SET.AR2", true, 8}),
        Verified("SHARED.DLL", FileVerdict::shared, {2, "SET.AR2", true, 400}),
    };
    FileGroupMap groups;
    for (const char* name : {"Main", "Extra"}) {
        auto group = std::make_unique<FileGroup>();
        group->name = name;
        groups.Add(std::move(group));
    }
    // LATE.DAT is Extra's; a record of its name in another folder does not make it Main's.
    const std::string log =
        "[Main]\r\nLATE.DAT=1|1|0\r\nFIRST.DAT=0|1|0\r\n[Extra]\r\nLATE.DAT=0|1|0\r\n";
    RepairPlan plan = PlanRepair(report, log, groups);

    std::vector<std::string> order;
    for (const RepairItem& item : plan.items)
        order.push_back(item.record.name + "/" + item.group);
    EXPECT_EQ(order, (std::vector<std::string>{"PLAIN.TXT/Main", "FIRST.DAT/Main",
                                               "SECOND.DAT/Main", "LATE.DAT/Extra"}));
    // Diskette 2 holds only what is no damage: it is not needed.
    EXPECT_EQ(plan.Diskettes(), (std::vector<int>{1, 3}));
    ASSERT_EQ(plan.unplanned.size(), 1u);
    EXPECT_EQ(plan.unplanned[0].record.name, "OLD.DAT");
}

namespace {

class RepairTest : public EngineTest {
  protected:
    // Diskette 1: SET.AR1 with A.TXT and SPLIT.BIN, which goes on into SET.AR2 on diskette 2,
    // where C.TXT follows, and PLAIN.TXT beside it; diskette 3: THREE.AR1 with D.TXT.
    void InstallSet() {
        FileGroup& main = AddGroup("Main");
        TestMember split = Member("SPLIT.BIN", splitBytes, 0, true);
        split.header.continued = 1;
        std::vector<TestMember> members = {Member("A.TXT", "alpha", 0), split,
                                           Member("C.TXT", "charlie after the cut", 1)};
        std::size_t splitData = 2 * 346 + 5;
        WriteArchive("SET.AR1", members, 1, {splitData + 200});
        WriteArchive("THREE.AR1", {Member("D.TXT", "delta", 0)}, 3);
        dir.WriteFile("SET\\DISK02\\PLAIN.TXT", "plain text");
        AddSourceFile("SET.AR1", SourceFile::kArchive, 0, 1, true, 0, main, 3);
        AddSourceFile("PLAIN.TXT", SourceFile::kPlainFile, 10, 2, false, 0, main);
        AddSourceFile("THREE.AR1", SourceFile::kArchive, 0, 3, false, 0, main, 1);
        ASSERT_EQ(RunCopy(), CopyResult::End::completed);
        ASSERT_FALSE(result.Stopped());
        for (const char* name :
             {"APP\\A.TXT", "APP\\SPLIT.BIN", "APP\\DATA\\C.TXT", "APP\\PLAIN.TXT", "APP\\D.TXT"})
            installed[name] = dir.ReadFile(name);
    }

    RepairPlan Plan() {
        VerifyReport report = VerifyInstalledFiles(destinations, groups, LogPath(), runLog);
        return PlanRepair(report, dir.ReadFile("WINDOWS\\mvktd.log"), groups);
    }
    int Differences() {
        return VerifyInstalledFiles(destinations, groups, LogPath(), runLog).differences;
    }
    InstallPath LogPath() const { return InstallPath(dir / "WINDOWS\\mvktd.log"); }

    std::string splitBytes = SampleBytes(3000, 9, false);
    std::map<std::string, std::string> installed;
};

}  // namespace

TEST_F(RepairTest, PutsBackWhatIsDamagedFromItsDiskettesAlone) {
    InstallSet();
    // Missing with its folder, truncated (the member over the cut), overwritten with as many
    // other bytes; a read-only file is no damage. Diskette 3 holds nothing to repair and is gone.
    std::filesystem::remove_all(os::ToHostPath((dir / "APP\\DATA").c_str()));
    dir.WriteFile("APP\\SPLIT.BIN", "cut");
    dir.WriteFile("APP\\PLAIN.TXT", "PLAIN TEXT");
    os::ErrorCode error = 0;
    ASSERT_TRUE(os::SetReadOnly((dir / "APP\\A.TXT").c_str(), true, &error));
    std::filesystem::remove_all(os::ToHostPath(DiskFolder(3).c_str()));

    RepairPlan plan = Plan();
    ASSERT_EQ(plan.items.size(), 3u);
    EXPECT_TRUE(plan.unplanned.empty());
    EXPECT_EQ(plan.Diskettes(), (std::vector<int>{1, 2}));

    user = FakeUser();
    MakeEngine();
    result = engine->Repair(plan.items, 3);
    EXPECT_FALSE(result.Stopped());
    EXPECT_TRUE(user.prompts.empty());
    EXPECT_TRUE(user.asked.empty());
    for (const RepairItem& item : plan.items)
        EXPECT_EQ(item.result, RepairResult::repaired) << item.path.Text();
    for (const auto& file : installed)
        EXPECT_EQ(dir.ReadFile(file.first), file.second) << file.first;
    EXPECT_EQ(Differences(), 0);
    // The log still holds one record of each file, with the place to read it from again.
    EXPECT_EQ(LogKeys("installed files"), 5u);
    EXPECT_EQ(Plan().items.size(), 0u);
    os::SetReadOnly((dir / "APP\\A.TXT").c_str(), false, &error);
}

TEST_F(RepairTest, AnotherMemberAtTheRecordedPlaceIsDamagedMediaAndChangesNothing) {
    InstallSet();
    dir.WriteFile("APP\\A.TXT", "ALPHA");
    // The diskettes are another set's: where A.TXT's header was, another member's lies.
    WriteArchive("SET.AR1", {Member("B.TXT", "bravo", 0)}, 1);
    RepairPlan plan = Plan();
    ASSERT_EQ(plan.items.size(), 1u);

    user = FakeUser();
    user.continueAfterError = false;
    MakeEngine();
    result = engine->Repair(plan.items, 3);
    EXPECT_EQ(result.stop, CopyStop::mediaFailure);
    EXPECT_EQ(plan.items[0].result, RepairResult::notReached);
    EXPECT_EQ(dir.ReadFile("APP\\A.TXT"), "ALPHA");
    EXPECT_FALSE(dir.HostExists("APP\\B.TXT"));
}

TEST_F(RepairTest, AMissingDisketteThatHoldsAFileToRepairStopsTheRepair) {
    InstallSet();
    ASSERT_TRUE(os::RemoveFile((dir / "APP\\D.TXT").c_str()));
    std::filesystem::remove_all(os::ToHostPath(DiskFolder(3).c_str()));
    RepairPlan plan = Plan();
    WithoutUser();
    MakeEngine();
    result = engine->Repair(plan.items, 3);
    EXPECT_EQ(result.stop, CopyStop::disketteMissing);
    EXPECT_EQ(plan.items[0].result, RepairResult::notReached);
}

TEST_F(RepairTest, TheNextPartOfASplitMemberOnAMissingDisketteIsAMissingDiskette) {
    InstallSet();
    dir.WriteFile("APP\\SPLIT.BIN", "cut");
    std::filesystem::remove_all(os::ToHostPath(DiskFolder(2).c_str()));
    ASSERT_FALSE(disk::DirectoryExists(InstallPath(DiskFolder(2))));
    RepairPlan plan = Plan();
    ASSERT_EQ(plan.items.size(), 1u);
    WithoutUser();
    MakeEngine();
    result = engine->Repair(plan.items, 3);
    EXPECT_EQ(result.stop, CopyStop::disketteMissing);
    EXPECT_EQ(dir.ReadFile("APP\\SPLIT.BIN"), "cut");
}

TEST_F(RepairTest, FromOneDriveASplitMemberWaitsForTheRestOfItsDiskette) {
    // SPLIT.BIN of SET.AR1 goes on onto diskette 2; X.TXT of TWO.AR1, also on diskette 1, comes
    // after it in the plan. Read first, SPLIT.BIN would leave diskette 2 in the drive and
    // diskette 1 would be asked for again.
    FileGroup& main = AddGroup("Main");
    TestMember split = Member("SPLIT.BIN", splitBytes, 0);
    split.header.continued = 1;
    WriteArchive("SET.AR1", {Member("A.TXT", "alpha", 0), split}, 1, {2 * 346 + 5 + 200});
    WriteArchive("TWO.AR1", {Member("X.TXT", "x-ray", 0)}, 1);
    AddSourceFile("SET.AR1", SourceFile::kArchive, 0, 1, true, 0, main, 2);
    AddSourceFile("TWO.AR1", SourceFile::kArchive, 0, 1, false, 0, main, 1);
    ASSERT_EQ(RunCopy(), CopyResult::End::completed);
    dir.WriteFile("APP\\SPLIT.BIN", "cut");
    ASSERT_TRUE(os::RemoveFile((dir / "APP\\X.TXT").c_str()));

    // One drive: only a prompt changes the diskette in it.
    auto insert = [this](int number) {
        std::string drive = os::ToHostPath((dir / "DRIVE").c_str());
        std::filesystem::remove_all(drive);
        std::string disk = os::ToHostPath(DiskFolder(number).c_str());
        disk.pop_back();
        std::filesystem::copy(disk, drive);
        return true;
    };
    insert(1);
    sourceFolder = dir / "DRIVE\\";
    user = FakeUser();
    user.onPrompt = insert;
    RepairPlan plan = Plan();
    ASSERT_EQ(plan.items.size(), 2u);
    EXPECT_EQ(plan.items[0].record.name, "SPLIT.BIN");
    MakeEngine();
    result = engine->Repair(plan.items, 2);
    EXPECT_FALSE(result.Stopped());
    EXPECT_EQ(user.prompts, (std::vector<int>{2}));
    EXPECT_EQ(dir.ReadFile("APP\\SPLIT.BIN"), splitBytes);
    EXPECT_EQ(dir.ReadFile("APP\\X.TXT"), "x-ray");
    for (const RepairItem& item : plan.items)
        EXPECT_EQ(item.result, RepairResult::repaired) << item.path.Text();
}
