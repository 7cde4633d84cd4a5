// The verify of an installed product: the verdict for each kind of logged file, and a verify over
// real files of a log the run's writer made, and of an older log.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "archive/entry_crc.h"
#include "engine/install_check.h"
#include "engine/uninstall_log_writer.h"
#include "os/os.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "test_support/recording_log.h"
#include "test_support/temp_dir.h"

namespace {

// The recorded size is fixed at 100, so a row shows an unchanged size by passing 100 and a changed
// one by passing anything else. Whether the CRC matches is simply stated, which lets the verdict
// be tested without a file.
FileFacts Facts(bool hasChecks, InstalledState state, bool shared, bool present,
                std::uint32_t actualSize, bool crcMatches) {
    FileFacts facts;
    facts.hasChecks = hasChecks;
    facts.state = state;
    facts.shared = shared;
    facts.present = present;
    facts.recordedSize = 100;
    facts.actualSize = actualSize;
    facts.crcMatches = crcMatches;
    return facts;
}

// Takes the bytes in one call from a start value of 0. It supplies both the CRC that Install
// records and the one FileEntryCrc must arrive at.
std::uint32_t Crc(const std::string& bytes) {
    return UpdateEntryCrc(0, bytes.data(), bytes.size());
}

}  // namespace

// Checks two decisions on the same facts: whether the file's CRC has to be computed at all, and
// the verdict. The CRC is wanted only where it can still change the outcome: a file that is
// present, has recorded checks, has the recorded size, and is neither kept nor shared.
TEST(JudgeFile, DecisionTable) {
    using S = InstalledState;
    using V = FileVerdict;
    struct Case {
        const char* name;
        FileFacts facts;
        bool needsCrc;
        V verdict;
    };
    // The rows also fix which fact wins. Kept and shared outrank a missing or changed file, and a
    // size of 99 against 100 settles the matter before the CRC. With equal size and a differing
    // CRC, a file awaiting restart is not called changed, since the old copy may still be in
    // place.
    const Case cases[] = {
        {"intact", Facts(true, S::installed, false, true, 100, true), true, V::intact},
        {"missing", Facts(true, S::installed, false, false, 0, false), false, V::missing},
        {"other size", Facts(true, S::installed, false, true, 99, false), false, V::sizeChanged},
        {"other bytes", Facts(true, S::installed, false, true, 100, false), true,
         V::contentChanged},
        {"kept newer, changed", Facts(true, S::kept, false, true, 7, false), false, V::keptNewer},
        {"kept newer, gone", Facts(true, S::kept, false, false, 0, false), false, V::keptNewer},
        {"shared, changed", Facts(true, S::installed, true, true, 100, false), false, V::shared},
        {"shared, gone", Facts(true, S::installed, true, false, 0, false), false, V::shared},
        {"restart, old copy", Facts(true, S::restart, false, true, 100, false), true,
         V::awaitsRestart},
        {"restart, done", Facts(true, S::restart, false, true, 100, true), true, V::intact},
        {"restart, gone", Facts(true, S::restart, false, false, 0, false), false, V::missing},
        {"not placed", Facts(true, S::notPlaced, false, false, 0, false), false, V::notInstalled},
        {"older log, present", Facts(false, S::installed, false, true, 5, false), false,
         V::present},
        {"older log, missing", Facts(false, S::installed, false, false, 0, false), false,
         V::missing},
        {"older log, kept", Facts(false, S::kept, false, false, 0, false), false, V::keptNewer},
    };
    for (const Case& c : cases) {
        // The row's name goes into the message because all rows run in one test and a failure
        // doesn't stop the loop.
        EXPECT_EQ(NeedsCrc(c.facts), c.needsCrc) << c.name;
        EXPECT_EQ(JudgeFile(c.facts), c.verdict) << c.name;
    }
    EXPECT_TRUE(IsDifference(V::missing));
    EXPECT_TRUE(IsDifference(V::sizeChanged));
    EXPECT_TRUE(IsDifference(V::contentChanged));
    for (V other :
         {V::intact, V::keptNewer, V::shared, V::awaitsRestart, V::notInstalled, V::present})
        EXPECT_FALSE(IsDifference(other)) << VerdictText(other);
}

// Verifies real files in a temporary folder. A test writes a log, changes files behind its back,
// then compares the verdicts with what it changed. The group must be called Main, as that is the
// section both logs use.
class VerifyTest : public ::testing::Test {
  protected:
    VerifyTest() {
        destinations.SetPath(DestinationMap::kSystemId, dir / "SYSTEM\\");
        destinations.SetPath(0, dir / "APP\\");
        destinations.SetPath(1, dir / "APP\\DATA\\");
        auto group = std::make_unique<FileGroup>();
        group->name = "Main";
        groups.Add(std::move(group));
        os::MakeDirectory((dir / "SYSTEM").c_str());
        os::MakeDirectory((dir / "APP").c_str());
        os::MakeDirectory((dir / "APP\\DATA").c_str());
    }

    // Installs `bytes` as `folder\name` and records it as the copy does.
    void Install(UninstallLogWriter& writer, int id, const std::string& folder,
                 const std::string& name, const std::string& bytes,
                 InstalledState state = InstalledState::installed) {
        dir.WriteFile(folder + name, bytes);
        // A file goes into the log twice: here under its group, and below with the size and CRC
        // that allow a check of its content. The flag is false for a kept file, whose bytes on
        // disk are not the product's own.
        writer.Write("Main", InstallPath(dir / (folder + name)), id,
                     state == InstalledState::installed, false);
        InstalledFile file;
        file.destinationId = static_cast<std::int16_t>(id);
        file.name = name;
        file.size = static_cast<std::uint32_t>(bytes.size());
        file.crc = Crc(bytes);
        file.state = state;
        writer.WriteInstalledFile(file);
    }

    // Keys are paths below the temporary folder, whose own name a test can't know beforehand. The
    // folder stays in the key, so the two README.TXT files don't overwrite each other.
    std::map<std::string, FileVerdict> Verdicts(const VerifyReport& report) const {
        std::map<std::string, FileVerdict> verdicts;
        for (const VerifiedFile& file : report.files)
            verdicts[file.path.Text().substr(dir.Path().size())] = file.verdict;
        return verdicts;
    }

    TempDir dir;
    DestinationMap destinations;
    FileGroupMap groups;
    RecordingLog log;
};

TEST_F(VerifyTest, FindsExactlyTheDamagedFiles) {
    {
        // The inner block ends the writer's life before the log is read.
        UninstallLogWriter writer{InstallPath(dir / "a.log")};
        Install(writer, 0, "APP\\", "GONE.EXE", "program bytes");
        Install(writer, 0, "APP\\", "README.TXT", "read me");
        Install(writer, 1, "APP\\DATA\\", "README.TXT", "other read me");
        Install(writer, 1, "APP\\DATA\\", "SAME.DAT", "0123456789");
        Install(writer, 1, "APP\\DATA\\", "CUT.DAT", "0123456789");
        Install(writer, 0, "APP\\", "LOCKED.TXT", "read only");
        // Differs from the other installed files only in its destination, the System folder, and
        // that is enough for the verdict to be shared.
        Install(writer, -3, "SYSTEM\\", "TOOL.DLL", "shared");
        Install(writer, 0, "APP\\", "NEWER.DLL", "newer copy", InstalledState::kept);
    }
    os::ErrorCode error = 0;
    ASSERT_TRUE(os::RemoveFile((dir / "APP\\GONE.EXE").c_str()));
    // Both contents are 10 bytes long, so only the CRC can tell them apart; CUT.DAT drops from 10
    // bytes to 5 and is caught by size alone.
    dir.WriteFile("APP\\DATA\\SAME.DAT", "9876543210");  // same size, other bytes
    dir.WriteFile("APP\\DATA\\CUT.DAT", "01234");
    // The attribute is not a difference: the file must still be readable and come out intact.
    ASSERT_TRUE(os::SetReadOnly((dir / "APP\\LOCKED.TXT").c_str(), true, &error));
    dir.WriteFile("SYSTEM\\TOOL.DLL", "another program's");
    dir.WriteFile("APP\\NEWER.DLL", "changed since");

    VerifyReport report = VerifyInstalledFiles(destinations, groups, dir / "a.log", log);
    EXPECT_FALSE(report.presenceOnly);
    // GONE.EXE, SAME.DAT and CUT.DAT. TOOL.DLL and NEWER.DLL were changed too, but shared and kept
    // files don't count.
    EXPECT_EQ(report.differences, 3);
    const std::map<std::string, FileVerdict> expected = {
        {"APP\\GONE.EXE", FileVerdict::missing},
        {"APP\\README.TXT", FileVerdict::intact},
        {"APP\\DATA\\README.TXT", FileVerdict::intact},
        {"APP\\DATA\\SAME.DAT", FileVerdict::contentChanged},
        {"APP\\DATA\\CUT.DAT", FileVerdict::sizeChanged},
        {"APP\\LOCKED.TXT", FileVerdict::intact},
        {"SYSTEM\\TOOL.DLL", FileVerdict::shared},
        {"APP\\NEWER.DLL", FileVerdict::keptNewer},
    };
    EXPECT_EQ(Verdicts(report), expected);
    // One line per file; a file reported twice would vanish in the map but show up here.
    ASSERT_EQ(log.lines.size(), expected.size());
    EXPECT_EQ(log.lines[0], "verified " + dir / "APP\\GONE.EXE" + ": missing");
    // Windows refuses to delete a read-only file, so the attribute is lifted before the temporary
    // folder goes.
    os::SetReadOnly((dir / "APP\\LOCKED.TXT").c_str(), false, &error);
}

TEST_F(VerifyTest, AnOlderLogIsVerifiedByPresenceOnly) {
    // These records have no sizes or CRCs beside them. The first field picks the folder, so
    // GONE.TXT is looked for in APP\DATA; KEPT.DLL has 0 in the second field and is reported as
    // kept although it isn't on disk.
    dir.WriteFile("old.log",
                  "[Main]\r\nHERE.EXE=0|1|0\r\nGONE.TXT=1|1|0\r\nKEPT.DLL=0|0|0\r\n"
                  "..=0|1|0\r\nLOST.TXT=7|1|0\r\n");
    dir.WriteFile("APP\\HERE.EXE", "x");
    VerifyReport report = VerifyInstalledFiles(destinations, groups, dir / "old.log", log);
    EXPECT_TRUE(report.presenceOnly);
    // Only GONE.TXT counts. The two unreadable records are tallied apart and get no verdict, which
    // leaves three files from five records.
    EXPECT_EQ(report.differences, 1);
    EXPECT_EQ(report.unreadable, 2);  // a name that is no file name, an unknown destination
    const std::map<std::string, FileVerdict> expected = {
        {"APP\\HERE.EXE", FileVerdict::present},
        {"APP\\DATA\\GONE.TXT", FileVerdict::missing},
        {"APP\\KEPT.DLL", FileVerdict::keptNewer},
    };
    EXPECT_EQ(Verdicts(report), expected);
    ASSERT_FALSE(log.lines.empty());
    // The log opens with a note on the weaker check, ahead of any line about a file.
    EXPECT_NE(log.lines[0].find("presence only"), std::string::npos) << log.lines[0];
}

TEST(FileEntryCrc, ReadsTheWholeFile) {
    TempDir dir;
    std::string bytes(200000, 'a');
    // Stepping by 7 and wrapping at 256 runs through every byte value, zero and line ends
    // included, so a read that stopped at one or translated it would give another size or CRC.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    dir.WriteFile("F.BIN", bytes);
    std::uint32_t size = 0, crc = 0;
    ASSERT_TRUE(FileEntryCrc(InstallPath(dir / "F.BIN"), &size, &crc));
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(crc, Crc(bytes));
    // A file that can't be found is reported by the return value, not as an empty file.
    EXPECT_FALSE(FileEntryCrc(InstallPath(dir / "NONE.BIN"), &size, &crc));
}
