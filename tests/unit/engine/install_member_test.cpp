// The member procedure: where a member goes, what happens to an existing copy, what the log says,
// and that no temporary file outlives its member.
#include <gtest/gtest.h>

#include "archive/entry_crc.h"
#include "engine/install_entry.h"
#include "engine/installed_files.h"
#include "engine_fixture.h"
#include "os/os.h"
#include "paths/disk_actions.h"
#include "toolkit/file.h"

#include <algorithm>
#include <filesystem>

namespace {

// What becomes of a member against an existing copy is the install services' to say; nobody is
// at the screen.
class DecisionTest : public EngineTest {
  protected:
    DecisionTest() { WithoutUser(); }
};

// Failures, cancels and what is read past are the user's to answer; no member meets an existing
// copy.
class QuestionTest : public EngineTest {
  protected:
    QuestionTest() { WithoutServices(); }
};

// The two texts differ in content and length (23 and 9 bytes), so one read of the target shows
// which copy stands there, and a size or CRC taken from the wrong copy cannot match.
const std::string kNew = "new bytes of the member";
const std::string kOld = "old bytes";

// One member TOOL.DLL into destination 0, with or without an earlier copy there.
struct DecisionCase {
    const char* what;
    bool existing;
    // The answer the fake services give once an existing copy is compared. It has no effect in the
    // first row, which has nothing to compare.
    bool replaceExisting;
    // False plays a copy that is in use: the old file cannot be taken away, so the new one cannot
    // be renamed into its place.
    bool removeSucceeds;
    // Matters only where removeSucceeds is false. The rows whose removal works never come to ask
    // for a replacement at restart.
    bool restartSucceeds;
    std::string expectedContent;  // of APP\TOOL.DLL
    // Three fields: destination id, whether the new file was put in place, and whether an existing
    // copy was to be replaced. A kept copy gives "0|0|0", because the last field tells of the
    // decision and not of the copy's presence; a copy in use gives "0|0|1".
    const char* expectedLog;
    // Listed in sorted order, where "?" comes before the letters, so a kept temporary file stands
    // ahead of TOOL.DLL.
    std::vector<std::string> expectedFiles;  // in APP (a kept temporary file shows as "?")
    int expectedNotInstalled;
    bool expectedRestart;
    const char* expectedLine;      // the run log's line for the member, up to the path
    InstalledState expectedState;  // of its "installed files" record
};

TEST_F(DecisionTest, MemberDecisions) {
    // The last two rows differ only in whether the restart replacement is accepted. If it is, the
    // new file stays under its temporary name, a restart is needed and nothing counts as missing;
    // if not, the temporary file goes and the member counts as not installed. The old content
    // stays readable in both.
    const DecisionCase cases[] = {
        {"no existing copy",
         false,
         true,
         true,
         true,
         kNew,
         "0|1|0",
         {"TOOL.DLL"},
         0,
         false,
         "installed ",
         InstalledState::installed},
        {"existing copy newer",
         true,
         false,
         true,
         true,
         kOld,
         "0|0|0",
         {"TOOL.DLL"},
         0,
         false,
         "kept ",
         InstalledState::kept},
        {"existing copy older",
         true,
         true,
         true,
         true,
         kNew,
         "0|1|1",
         {"TOOL.DLL"},
         0,
         false,
         "replaced ",
         InstalledState::installed},
        {"older copy in use, replaced at restart",
         true,
         true,
         false,
         true,
         kOld,
         "0|0|1",
         {"?", "TOOL.DLL"},
         0,
         true,
         "scheduled for replacement at restart: ",
         InstalledState::restart},
        {"older copy in use, no restart replacement",
         true,
         true,
         false,
         false,
         kOld,
         "0|0|1",
         {"TOOL.DLL"},
         1,
         false,
         "not installed ",
         InstalledState::notPlaced},
    };
    // Gives each case its own folder and log section, APP1 with Case1 up to APP5 with Case5, so
    // files and group records of an earlier case cannot satisfy the checks of a later one.
    int number = 0;
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string app = "APP" + std::to_string(++number) + "\\";
        destinations.SetPath(0, dir / app);
        disk::MakeDirectory(InstallPath(dir / app), false);
        if (c.existing) dir.WriteFile(app + "TOOL.DLL", kOld);
        // Starts the recorded calls afresh; the checks below expect exactly one comparison or
        // restart request per case, not a running total.
        services = FakeServices();
        sourceFolder = DiskFolder(1);
        services.replaceExisting = c.replaceExisting;
        services.removeSucceeds = c.removeSucceeds;
        services.restartSucceeds = c.restartSucceeds;
        // Drops the previous case's source file, which would otherwise be copied again in this
        // run.
        files = SourceFileList();
        const std::string section = "Case" + std::to_string(number);  // one section per case
        FileGroup& group = AddGroup(section);
        WriteArchive("CASE.1", {Member("TOOL.DLL", kNew, 0)});
        AddSourceFile("CASE.1", SourceFile::kArchive, static_cast<std::int32_t>(kNew.size()), 1,
                      false, 0, group);

        // The run counts as completed in the last row too: a member that could not be placed adds
        // to filesNotInstalled but neither stops the run nor raises a question.
        EXPECT_EQ(RunCopy(), CopyResult::End::completed);
        EXPECT_FALSE(result.Stopped());
        EXPECT_EQ(result.filesNotInstalled, c.expectedNotInstalled);
        EXPECT_EQ(result.restartNeeded, c.expectedRestart);
        ASSERT_FALSE(runLog.lines.empty());
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // the text after the path free. The slash binds tighter than the plus, so the path is
        // built as a string first and the line's opening words are joined in front of it.
        EXPECT_EQ(runLog.lines.back().rfind(c.expectedLine + dir / (app + "TOOL.DLL"), 0), 0u)
            << runLog.lines.back();
        // The next case looks at the last line again. Without this, a run that logged nothing
        // would be judged by the line of the case before it.
        runLog.lines.clear();
        EXPECT_EQ(dir.ReadFile(app + "TOOL.DLL"), c.expectedContent);
        EXPECT_EQ(LogRecord(section, "TOOL.DLL"), c.expectedLog);
        // What the member expanded to, whatever became of it.
        InstalledFile record;
        // The key is made of destination id and name, without folder or section, so it is the same
        // in all the cases; the state checked below is what tells them apart.
        ASSERT_TRUE(ParseInstalledFile("0\\TOOL.DLL",
                                       LogRecord(kInstalledFilesSection, "0\\TOOL.DLL"), &record));
        EXPECT_EQ(record.size, kNew.size());
        // The expected CRC is computed in one call over the whole content, starting from 0.
        EXPECT_EQ(record.crc, UpdateEntryCrc(0, kNew.data(), kNew.size()));
        EXPECT_EQ(record.state, c.expectedState);
        if (c.existing) {
            ASSERT_EQ(services.compared.size(), 1u);
            EXPECT_EQ(services.compared[0], dir / (app + "TOOL.DLL"));
            // The new file is expanded to disk before the comparison, so the services have two
            // real files to compare.
            EXPECT_TRUE(services.freshExistedWhenCompared);
        }

        // Whatever lies in the folder beside TOOL.DLL can only be a temporary file. Its name is
        // random, so it is checked under that name first and then overwritten with "?" through the
        // reference, which lets the list be compared with the expected one.
        std::vector<std::string> names = FilesIn(app);
        for (std::string& name : names) {
            if (name == "TOOL.DLL") continue;
            // The file the restart puts in place is logged, so a removal before it deletes it.
            EXPECT_EQ(LogRecord(section, name), "0|0|0") << name;
            name = "?";
        }
        // One record per file left in the folder: two when the replacement waits for the restart,
        // one otherwise. A record for a temporary file that has been deleted would show here as
        // one key too many.
        EXPECT_EQ(LogKeys(section), names.size());
        // Sorted only after the renaming to "?", which can change the order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expectedFiles);
        if (!c.removeSucceeds) {
            // Holds for both rows with a copy in use: the request reaches the services, and is
            // recorded, even when they turn it down.
            ASSERT_EQ(services.restartReplacements.size(), 1u);
            // A request is recorded as the new file's path, ">" and the path it is to replace.
            // Only the second half is compared, since the first has a random name.
            EXPECT_NE(services.restartReplacements[0].find(">" + dir / (app + "TOOL.DLL")),
                      std::string::npos);
        }
    }
}

TEST_F(DecisionTest, SharedFileReplacedAtRestartLogsOnlyItsOwnName) {
    // The removal keeps System-directory files, and their replacements with them.
    dir.WriteFile("WINDOWS\\SYSTEM\\SHARED.DLL", kOld);
    services.removeSucceeds = false;
    FileGroup& group = AddGroup("Main");
    WriteArchive("MAIN.1", {Member("SHARED.DLL", kNew, DestinationMap::kSystemId)});
    AddSourceFile("MAIN.1", SourceFile::kArchive, 10, 1, false, 0, group);

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    ASSERT_EQ(services.restartReplacements.size(), 1u);
    // The old copy and its waiting replacement, both in the System folder.
    EXPECT_EQ(FilesIn("WINDOWS\\SYSTEM\\").size(), 2u);
    EXPECT_EQ(LogRecord("Main", "SHARED.DLL"), "-3|0|1");
    // This is the difference from an ordinary destination, where the waiting file gets a "0|0|0"
    // record of its own. Here such a record would let a removal delete the replacement of a file
    // it has to keep.
    EXPECT_EQ(LogKeys("Main"), 1u);
}

TEST_F(DecisionTest, InstalledFileTakesTheMembersTimeAndAttributes) {
    FileGroup& group = AddGroup("Main");
    TestMember member = Member("README.TXT", kNew, 1, true);
    // A fixed time far from the moment of the test, so a file that merely kept its creation time
    // cannot pass.
    member.header.modifiedTime = 1000000000;
    member.header.attributes = 0x21;  // archive, read-only
    WriteArchive("MAIN.1", {member});
    AddSourceFile("MAIN.1", SourceFile::kArchive, 10, 1, false, 0, group);

    RunCopy();

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus((dir / "APP\\DATA\\README.TXT").c_str(), status));
    EXPECT_EQ(status.m_mtime, 1000000000);
    // Only the read-only bit is tested; the archive bit of 0x21 is left unchecked.
    EXPECT_TRUE(status.m_attribute & 0x01);
    EXPECT_EQ(dir.ReadFile("APP\\DATA\\README.TXT"), kNew);
    EXPECT_EQ(LogRecord("Main", "README.TXT"), "1|1|0");
}

TEST_F(QuestionTest, FolderRemovedBetweenMembersIsMadeAgain) {
    // The run ensures each destination folder once; a folder that has gone before a later member
    // is made again for it.
    FileGroup& group = AddGroup("Main");
    WriteArchive("MAIN.1", {Member("A.TXT", "first", 0), Member("B.TXT", "second", 0)});
    AddSourceFile("MAIN.1", SourceFile::kArchive, 11, 1, false, 0, group);
    InstallPath first(dir / "APP\\A.TXT");
    bool removed = false;
    // The hook waits until A.TXT is in place, so the folder has been made and used by then. That
    // puts the removal between the two members, where a run that trusted its earlier check would
    // fail on B.TXT.
    user.onPump = [&] {
        if (!removed && disk::Exists(first)) {
            std::error_code error;
            removed = std::filesystem::remove_all(dir.HostPath() + "/APP", error) > 1;
        }
    };

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    EXPECT_TRUE(removed);
    // Making the folder again is silent; the user is not asked about it.
    EXPECT_TRUE(user.asked.empty());
    // A.TXT went with the folder and is not installed a second time.
    EXPECT_EQ(FilesIn("APP\\"), (std::vector<std::string>{"B.TXT"}));
    EXPECT_EQ(dir.ReadFile("APP\\B.TXT"), "second");
    EXPECT_EQ(LogRecord("Main", "B.TXT"), "0|1|0");
}

TEST_F(DecisionTest, TemporaryFilesAreMadeInAStagingFolderThatGoesWithTheRun) {
    // A folder inside the destination holds the new file until it is renamed into place; a
    // destination too long for that folder keeps the new file beside its members.
    // The deep folder leaves room for a random eight-character name with the extension, no more.
    const std::string deep(InstallPath::kMaxPathLength - dir.Path().size() - 1 - 12, 'D');
    // The first pass has room for a staging folder. In the second one, the eight characters of
    // that folder's name and its separator would take nine more than the path limit leaves.
    for (const std::string& app : {std::string("APP\\"), deep + "\\"}) {
        SCOPED_TRACE(app.size());
        destinations.SetPath(0, dir / app);
        disk::MakeDirectory(InstallPath(dir / app), false);
        dir.WriteFile(app + "TOOL.DLL", kOld);
        // A file that no member names. It has to survive, and makes up the three entries counted
        // at the end together with TOOL.DLL and NEW.DAT.
        dir.WriteFile(app + "OTHER.DAT", kOld);
        services = FakeServices();
        files = SourceFileList();
        FileGroup& group = AddGroup("Main");
        WriteArchive("MAIN.1", {Member("TOOL.DLL", kNew, 0), Member("NEW.DAT", kNew, 0)});
        AddSourceFile("MAIN.1", SourceFile::kArchive, 10, 1, false, 0, group);

        EXPECT_EQ(RunCopy(), CopyResult::End::completed);

        // The path of the new file as the services saw it during the comparison, the only moment
        // at which the test can learn where it was kept. TOOL.DLL alone has an earlier copy, so
        // the path is that member's.
        std::string fresh = services.freshCompared;
        ASSERT_EQ(fresh.rfind(dir / app, 0), 0u) << fresh;
        // What is left after the destination is "xxxxxxxx\xxxxxxxx.DLL" with a staging folder, its
        // separator at index 8, or just the file name without one.
        std::string staging = fresh.substr((dir / app).size());
        if (app.size() < deep.size())
            EXPECT_EQ(staging.find('\\'), 8u) << fresh;  // APP\xxxxxxxx\xxxxxxxx.DLL
        else
            EXPECT_EQ(staging.find('\\'), std::string::npos) << fresh;
        EXPECT_EQ(dir.ReadFile(app + "TOOL.DLL"), kNew);
        EXPECT_EQ(dir.ReadFile(app + "NEW.DAT"), kNew);
        std::size_t entries = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(os::ToHostPath((dir / app).c_str()))) {
            // The iterator returns folders as well, so a staging folder left behind fails here and
            // also raises the count.
            EXPECT_TRUE(entry.is_regular_file()) << entry.path();
            ++entries;
        }
        EXPECT_EQ(entries, 3u);
    }
}

TEST_F(DecisionTest, SharedFileFoundInWindowsFolderFirstAndCounted) {
    // A copy in both system folders: the Windows one is compared and replaced; the rename into
    // the System folder then meets the System copy, so the new file is not installed, the record
    // says so, and its temporary file is gone.
    FileGroup& group = AddGroup("Shared");
    dir.WriteFile("WINDOWS\\SHARED.DLL", kOld);
    dir.WriteFile("WINDOWS\\SYSTEM\\SHARED.DLL", kOld);
    dir.WriteFile("WINDOWS\\SYSTEM\\ONLY.DLL", kOld);
    // One member for each situation: a copy in both folders, a copy in the System folder only, and
    // no copy at all.
    WriteArchive("SHARED.1", {Member("SHARED.DLL", kNew, -3), Member("ONLY.DLL", kNew, -3),
                              Member("FRESH.DLL", kNew, -3)});
    AddSourceFile("SHARED.1", SourceFile::kArchive, 10, 1, false, 0, group);

    RunCopy();

    // One comparison at most per member: SHARED.DLL is not compared again with its System copy,
    // and FRESH.DLL has nothing to be compared with.
    EXPECT_EQ(services.compared, (std::vector<std::string>{dir / "WINDOWS\\SHARED.DLL",
                                                           dir / "WINDOWS\\SYSTEM\\ONLY.DLL"}));
    // The record reads "to be replaced, but not put in place", the same form as for a copy in use.
    EXPECT_EQ(LogRecord("Shared", "SHARED.DLL"), "-3|0|1");
    EXPECT_EQ(LogRecord("Shared", "ONLY.DLL"), "-3|1|1");
    EXPECT_EQ(LogRecord("Shared", "FRESH.DLL"), "-3|1|0");
    EXPECT_EQ(dir.ReadFile("WINDOWS\\SYSTEM\\ONLY.DLL"), kNew);
    EXPECT_EQ(FilesIn("WINDOWS\\SYSTEM\\"),
              (std::vector<std::string>{"FRESH.DLL", "ONLY.DLL", "SHARED.DLL"}));
    // Every -3 file is counted, installed or not.
    EXPECT_EQ(services.sharedUses, (std::vector<std::string>{dir / "WINDOWS\\SYSTEM\\SHARED.DLL",
                                                             dir / "WINDOWS\\SYSTEM\\ONLY.DLL",
                                                             dir / "WINDOWS\\SYSTEM\\FRESH.DLL"}));
}

TEST_F(DecisionTest, SharedFilePlacedEarlierInTheRunIsFoundByALaterOne) {
    // What the system folders hold is listed once; a file the run puts there counts for the
    // members after it, as a copy that was there before would.
    FileGroup& group = AddGroup("Shared");
    dir.WriteFile("WINDOWS\\SYSTEM\\OLD.DLL", kOld);
    // Every copy that is found is kept, so the content of TWICE.DLL at the end tells whether the
    // later member found the earlier one.
    services.replaceExisting = false;
    // OLD.DLL and the second TWICE.DLL are bound for the Windows folder (-2), yet their copies lie
    // in the System folder. Both are found only if the search covers the two folders whatever the
    // member's own destination is.
    WriteArchive("SHARED.1", {Member("OLD.DLL", kNew, -2), Member("TWICE.DLL", kNew, -3),
                              Member("TWICE.DLL", "other bytes", -2)});
    AddSourceFile("SHARED.1", SourceFile::kArchive, 10, 1, false, 0, group);

    RunCopy();

    // The first TWICE.DLL met no copy and is missing from this list; the entry for that name comes
    // from the second.
    EXPECT_EQ(services.compared, (std::vector<std::string>{dir / "WINDOWS\\SYSTEM\\OLD.DLL",
                                                           dir / "WINDOWS\\SYSTEM\\TWICE.DLL"}));
    // The bytes of the first member, not "other bytes": the second one was compared and dropped.
    EXPECT_EQ(dir.ReadFile("WINDOWS\\SYSTEM\\TWICE.DLL"), kNew);
    for (const std::string& name : FilesIn("WINDOWS\\"))
        EXPECT_TRUE(name != "OLD.DLL" && name != "TWICE.DLL") << name;
}

TEST_F(QuestionTest, MembersNotInstalledAreReadPast) {
    FileGroup& group = AddGroup("Main");
    // Large enough beside its five-byte neighbours that the total of bytes done shows clearly
    // whether the skipped member was counted.
    std::string big(9000, 'b');
    WriteArchive("MAIN.1", {Member("A.TXT", "first", 0), Member("SKIP.TXT", big, -1, true),
                            Member("C.TXT", "third", 0)});
    AddSourceFile("MAIN.1", SourceFile::kArchive, 10, 1, false, 0, group);

    RunCopy();

    EXPECT_TRUE(user.asked.empty());
    EXPECT_EQ(FilesIn("APP\\"), (std::vector<std::string>{"A.TXT", "C.TXT"}));
    // The intact content shows that reading went on exactly at the next member; a wrong distance
    // past SKIP.TXT would break this one.
    EXPECT_EQ(dir.ReadFile("APP\\C.TXT"), "third");
    EXPECT_EQ(LogRecord("Main", "SKIP.TXT"), "");
    const std::vector<std::string> lines = {
        "source MAIN.1 (diskette 1, group Main)", "installed " + dir / "APP\\A.TXT",
        "not installed SKIP.TXT: destination -1", "installed " + dir / "APP\\C.TXT"};
    EXPECT_EQ(runLog.lines, lines);
    // The skipped member's size counts as done.
    EXPECT_EQ(engine->BytesDone(), 5u + 9000u + 5u);
}

TEST_F(QuestionTest, FailedMemberLeavesNoTemporaryFileAndAsks) {
    FileGroup& group = AddGroup("Main");
    TestMember damaged = Member("BAD.TXT", std::string(6000, 'x'), 0);
    // One flipped bit in the stored CRC leaves the data itself whole, so the fault shows only once
    // the member has been expanded to its temporary file.
    damaged.header.crc ^= 1;
    TestMember truncated = Member("CUT.TXT", std::string(6000, 'y'), 0, true);
    truncated.stored.resize(truncated.stored.size() / 2);
    // The header is made to agree with the shortened data, so the archive's structure stays
    // consistent and the failure comes from the expansion, as the different exception below shows.
    truncated.header.storedSize = static_cast<std::uint32_t>(truncated.stored.size());
    WriteArchive("BAD.1", {Member("GOOD.TXT", "fine", 0), damaged, Member("LATER.TXT", "x", 0)});
    WriteArchive("CUT.1", {truncated});
    dir.WriteFile("SET\\DISK01\\PLAIN.TXT", "plain");
    AddSourceFile("BAD.1", SourceFile::kArchive, 10, 1, false, 0, group);
    AddSourceFile("CUT.1", SourceFile::kArchive, 10, 1, false, 0, group);
    AddSourceFile("PLAIN.TXT", SourceFile::kPlainFile, 5, 1, false, 0, group);

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    // One question for each failing source file. LATER.TXT is lost with the rest of BAD.1 but
    // brings no question and no count of its own, so the total of files not installed is 2 and not
    // 3.
    EXPECT_EQ(user.asked, (std::vector<std::string>{"BAD.1: CMultiFileException 5",
                                                    "CUT.1: CZLibException 4"}));
    EXPECT_EQ(user.failures, (std::vector<CopyFailure>{CopyFailure::media, CopyFailure::media}));
    // Each Continue leaves the rest of its file out.
    EXPECT_EQ(result.filesNotInstalled, 2);
    EXPECT_FALSE(result.Stopped());
    // The rest of the damaged archive is skipped; the next source file goes on.
    EXPECT_EQ(FilesIn("APP\\"), (std::vector<std::string>{"GOOD.TXT", "PLAIN.TXT"}));
    // The group record is written only for a member that got through, so a removal is not told of
    // a file that was never there.
    EXPECT_EQ(LogRecord("Main", "BAD.TXT"), "");
}

TEST_F(QuestionTest, FailuresOfTheDestinationAreToldFromThoseOfTheMedia) {
    // Destination 1 names a folder where a plain file stands: no member can be written there. A
    // member name that cannot be a file name is the archive's fault.
    dir.WriteFile("BLOCKED", "a file, not a folder");
    destinations.SetPath(1, dir / "BLOCKED\\SUB\\");
    FileGroup& group = AddGroup("Main");
    WriteArchive("WRITE.1", {Member("DATA.TXT", "bytes", 1)});
    WriteArchive("NAME.1", {Member("..", "bytes", 0)});
    AddSourceFile("WRITE.1", SourceFile::kArchive, 10, 1, false, 0, group);
    AddSourceFile("NAME.1", SourceFile::kArchive, 10, 1, false, 0, group);

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    // In the order of the source files: the folder that cannot be made comes first, then the
    // refused name. The second entry also shows that the run went on after the first failure.
    EXPECT_EQ(user.failures,
              (std::vector<CopyFailure>{CopyFailure::destination, CopyFailure::media}));
    EXPECT_EQ(result.filesNotInstalled, 2);
    EXPECT_TRUE(FilesIn("APP\\").empty());
}

TEST_F(QuestionTest, ArchiveEndingBeforeTheProfilesContentsAsks) {
    FileGroup& group = AddGroup("Main");
    WriteArchive("FEWER.1", {Member("A.TXT", "first", 0)});
    WriteArchive("SMALLER.1", {Member("B.TXT", "second", 0)});
    WriteArchive("EXACT.1", {Member("C.TXT", "third", 0), Member("D.TXT", "fourth", 0)});
    // The last argument is the number of members the profile promises, the third the bytes they
    // expand to. FEWER.1 has the right 5 bytes but one member of two; SMALLER.1 has its one member
    // but 6 bytes of 7; EXACT.1 matches in both, with 5 + 6 = 11 and two members. Either mismatch
    // alone has to raise the question.
    AddSourceFile("FEWER.1", SourceFile::kArchive, 5, 1, false, 0, group, 2);
    AddSourceFile("SMALLER.1", SourceFile::kArchive, 7, 1, false, 0, group, 1);
    AddSourceFile("EXACT.1", SourceFile::kArchive, 11, 1, false, 0, group, 2);

    EXPECT_EQ(RunCopy(), CopyResult::End::completed);

    EXPECT_EQ(user.asked, (std::vector<std::string>{"FEWER.1: CFileException 14",
                                                    "SMALLER.1: CFileException 14"}));
    EXPECT_EQ(user.failures, (std::vector<CopyFailure>{CopyFailure::media, CopyFailure::media}));
    // The shortfall is noticed only at the end of the archive, so the members read before it stay
    // installed.
    EXPECT_EQ(FilesIn("APP\\"), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "D.TXT"}));
}

TEST_F(QuestionTest, CancelOnFailureStopsBeforeTheNextSourceFile) {
    FileGroup& group = AddGroup("Main");
    TestMember damaged = Member("BAD.TXT", "data", 0);
    damaged.header.crc ^= 1;
    WriteArchive("BAD.1", {damaged});
    dir.WriteFile("SET\\DISK01\\PLAIN.TXT", "plain");
    AddSourceFile("BAD.1", SourceFile::kArchive, 10, 1, false, 0, group);
    AddSourceFile("PLAIN.TXT", SourceFile::kPlainFile, 5, 1, false, 0, group);
    // The answer to the failure question is now to give up; the tests above leave it at Continue.
    user.continueAfterError = false;

    EXPECT_EQ(RunCopy(), CopyResult::End::stopped);
    EXPECT_EQ(result.stop, CopyStop::mediaFailure);
    // BAD.TXT left nothing behind, and PLAIN.TXT, which would have copied without trouble, was
    // never begun.
    EXPECT_TRUE(FilesIn("APP\\").empty());
}

TEST_F(QuestionTest, CancelDuringLargeMember) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirmed" : "answered No");
        std::string app = StartOver(confirm);
        FileGroup& group = AddGroup("Main");
        WriteArchive("BIG.1", {Member("BIG.BIN", SampleBytes(100000, 7, false), 0, true),
                               Member("AFTER.TXT", "after", 0)});
        dir.WriteFile("SET\\DISK01\\NEXT.TXT", "next");
        // 100000 bytes of BIG.BIN and the 5 of "after".
        AddSourceFile("BIG.1", SourceFile::kArchive, 100005, 1, false, 0, group);
        AddSourceFile("NEXT.TXT", SourceFile::kPlainFile, 4, 1, false, 0, group);
        int pumps = 0;
        user.onPump = [&] {
            // The equality makes the request once, at the third pump, while BIG.BIN is still being
            // copied. With "at least 3" the request would come back after a No, and the count of
            // one confirmation could not hold.
            if (++pumps == 3) user.cancelRequested = true;
        };

        CopyResult::End outcome = RunCopy();

        EXPECT_EQ(user.confirmations, 1);
        EXPECT_EQ(result.stop, confirm ? CopyStop::cancelled : CopyStop::none);
        std::vector<std::string> names = FilesIn(app);
        // A confirmed cancel in mid-member removes the partial file and logs nothing for it. It
        // does not pass for a failure either: the question about continuing is not asked.
        if (confirm) {
            EXPECT_EQ(outcome, CopyResult::End::stopped);
            EXPECT_TRUE(names.empty());
            EXPECT_EQ(LogRecord("Main", "BIG.BIN"), "");
            EXPECT_TRUE(user.asked.empty());
        } else {
            EXPECT_EQ(outcome, CopyResult::End::completed);
            EXPECT_EQ(names, (std::vector<std::string>{"AFTER.TXT", "BIG.BIN", "NEXT.TXT"}));
            // After a No the copy goes on from where it was interrupted; a block lost or written
            // twice around the question would change the content.
            EXPECT_EQ(dir.ReadFile(app + "BIG.BIN"), SampleBytes(100000, 7, false));
        }
    }
}

TEST_F(QuestionTest, CancelAfterTheLastBlockIsAnsweredAtTheEnd) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirmed" : "answered No");
        std::string app = StartOver(confirm);
        FileGroup& group = AddGroup("Main");
        // Files smaller than a block: no block is left to ask at once the last one is begun.
        dir.WriteFile("SET\\DISK01\\FIRST.TXT", "first");
        dir.WriteFile("SET\\DISK01\\LAST.TXT", "last");
        AddSourceFile("FIRST.TXT", SourceFile::kPlainFile, 5, 1, false, 0, group);
        AddSourceFile("LAST.TXT", SourceFile::kPlainFile, 4, 1, false, 0, group);
        // Raised as the last source file begins, when only the end of the run is left to notice
        // it.
        user.onSourceFile = [&](const std::string& name) {
            if (name == "LAST.TXT") user.cancelRequested = true;
        };

        // Completed even when the cancel is confirmed, since no file was left to stop. The
        // confirmation shows in Stopped() instead, so a caller has to look at both.
        EXPECT_EQ(RunCopy(), CopyResult::End::completed);

        EXPECT_EQ(user.confirmations, 1);
        EXPECT_EQ(result.Stopped(), confirm);
        // Neither answer takes back a file that is already in place.
        EXPECT_EQ(FilesIn(app), (std::vector<std::string>{"FIRST.TXT", "LAST.TXT"}));
        // Answered once: a later look finds nothing waiting.
        EXPECT_EQ(engine->AnswerCancelRequest(), confirm);
        // The call above returned the earlier answer without putting the question again.
        EXPECT_EQ(user.confirmations, 1);
    }
}

TEST_F(DecisionTest, TargetsLearnTheInstalledPath) {
    FileGroup& group = AddGroup("Main");
    auto target = std::make_unique<Target>();
    target->name = "Tool.exe";
    // The pointer has been moved into the list, so the target is reached through the returned
    // reference from here on.
    Target& added = targets.Add(std::move(target));
    // The member's name differs from the target's in case and has a folder in front. The two still
    // match, and the folder is dropped from the installed path, which is APP\TOOL.EXE and not
    // APP\BIN\TOOL.EXE.
    WriteArchive("MAIN.1", {Member("BIN\\TOOL.EXE", "program", 0)});
    AddSourceFile("MAIN.1", SourceFile::kArchive, 7, 1, false, 0, group);

    RunCopy();

    EXPECT_EQ(added.programPath.Text(), dir / "APP\\TOOL.EXE");
}

TEST_F(QuestionTest, MemberNamesThatEscapeAreRefused) {
    FileGroup& group = AddGroup("Main");
    // The parent folder, then names Windows reserves for devices: plain, with an extension, below
    // a folder in lower case, and in mixed case. Each form has to be caught, since an extension or
    // a different case still names the device.
    const char* names[] = {"..", "CON", "NUL.TXT", "sub\\com3.log", "Lpt1"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        WriteArchive("MAIN.1", {Member(name, "x", 0)});
        files = SourceFileList();
        AddSourceFile("MAIN.1", SourceFile::kArchive, 1, 1, false, 0, group);
        // Cleared for each name, so that the check below sees one question for this name and not
        // those of the names before it.
        user.asked.clear();

        RunCopy();

        EXPECT_EQ(user.asked, (std::vector<std::string>{"MAIN.1: CFileException 3"}));
        // Nothing written, no temporary file, nothing logged.
        EXPECT_TRUE(FilesIn("APP\\").empty());
        EXPECT_EQ(LogKeys("Main"), 0u);
    }
}

TEST(TemporaryFile, CreatedExclusivelyUnderAFreeName) {
    TempDir dir;
    dir.WriteFile("TAKEN.DLL", "someone else's");
    // Two names that collide and then a free one: the third try succeeds, within the limit of 5
    // passed below. The list is not read past its end, because no further name is asked for after
    // a success.
    std::vector<std::string> names{"TAKEN", "TAKEN", "FREE"};
    std::size_t next = 0;
    InstallPath path = dir / "TOOL.DLL";
    CFile file;
    // The path is passed by reference and ends up holding the name that was free. The callback
    // sets only the base name, so the extension of TOOL.DLL carries over and gives FREE.DLL.
    InstallEntry::CreateTemporaryFile(file, path, 5,
                                      [&](InstallPath& p) { p.SetBaseName(names[next++]); });
    EXPECT_EQ(path.Text(), dir / "FREE.DLL");
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetFilePath(), dir / "FREE.DLL");
    file.Close();
    EXPECT_TRUE(dir.HostExists("FREE.DLL"));
    // The colliding file keeps its content, which shows that a taken name is refused at creation
    // and not opened and emptied.
    EXPECT_EQ(dir.ReadFile("TAKEN.DLL"), "someone else's");

    // No free name: the member is refused with a file exception.
    path = dir / "TOOL.DLL";
    // Each try yields the same taken name, so only the limit on the number of tries ends the loop.
    // The path was set back first, as the successful call had changed it to FREE.DLL.
    Thrown thrown = Catch([&] {
        InstallEntry::CreateTemporaryFile(file, path, InstallEntry::kTemporaryNameTries,
                                          [](InstallPath& p) { p.SetBaseName("TAKEN"); });
    });
    EXPECT_EQ(thrown, (Thrown{"CFileException", CFileException::directoryFull}));
    EXPECT_EQ(dir.ReadFile("TAKEN.DLL"), "someone else's");
}

}  // namespace
