// The removal procedure on a temporary tree: which logged files go, which are counted down, which
// keys are refused, and which folders are removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/installed_files.h"
#include "engine/uninstall_log.h"
#include "engine/uninstall_log_writer.h"
#include "errors/setup_exceptions.h"
#include "os/os.h"
#include "remove/file_removal.h"
#include "remove/removal_journal.h"
#include "test_support/recording_log.h"
#include "test_support/temp_dir.h"

namespace {

// Records what the procedure asks of the platform, in order.
class RecordingActions : public RemovalActions {
  public:
    void ShowRemovalProgress(const InstallPath& path) override {
        calls.push_back("show " + path.Text());
    }
    // Looking up a path the test did not set gives 0 and adds it to the map, so unknown files
    // count as unshared.
    unsigned long SharedCount(const InstallPath& path) override { return counts[path.Text()]; }
    void DecrementSharedCount(const InstallPath& path) override {
        // Recorded before the count is looked at, so the request shows up even for a file whose
        // count is already 0.
        calls.push_back("count " + path.Text());
        // The count is unsigned: lowering it at 0 would wrap to a huge number.
        if (counts[path.Text()] > 0) --counts[path.Text()];
    }
    void RemoveProgramItems() override { calls.push_back("items"); }

    // One list for progress, counts and program items, so a test can check the order between
    // different kinds of call and not just their number.
    std::vector<std::string> calls;
    // Keyed by the full path text, so a test has to spell a path exactly as the procedure passes
    // it.
    std::map<std::string, unsigned long> counts;
};

// The map takes ownership of the group; the reference returned stays with the map's object.
FileGroup& AddGroup(FileGroupMap& groups, const std::string& name, bool selected) {
    auto group = std::make_unique<FileGroup>();
    group->name = name;
    group->selected = selected ? 1 : 0;
    return groups.Add(std::move(group));
}

// Gives each removal test a small tree with a Windows folder, a system folder and a product
// folder, together with the destination ids that name them. A test adds groups, files and log
// records, then runs a FileRemoval and compares the tree and the recorded calls with what it
// expects.
class FileRemovalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"WINDOWS", "WINDOWS/SYSTEM", "PROD", "PROD/DATA"})
            std::filesystem::create_directories(dir.HostPath() + "/" + folder);
        // The built-in folders have negative ids, the product's own start at 0. The paths end in a
        // backslash, so a file name can be appended directly.
        destinations.SetPath(-2, dir / "WINDOWS\\");
        destinations.SetPath(-3, dir / "WINDOWS\\SYSTEM\\");
        destinations.SetPath(0, dir / "PROD\\");
        destinations.SetPath(1, dir / "PROD\\DATA\\");
        log = dir / "WINDOWS\\mvktd.log";
    }

    // Just the name part of the file reaches the log. Its real folder is the one registered for
    // the destination id, so callers pass a bare name here even for files in WINDOWS or PROD\DATA.
    void Log(const std::string& group, const std::string& file, int destination, bool installed) {
        WriteLogRecord(log, group, InstallPath(dir / file), destination, installed, false);
    }

    TempDir dir;
    DestinationMap destinations;
    FileGroupMap groups;
    InstallPath log;
    RecordingActions actions;
};

}  // namespace

TEST_F(FileRemovalTest, DeletesLoggedFilesOfEveryGroupAndCountsSharedOnesDown) {
    AddGroup(groups, "Program", true);
    AddGroup(groups, "Extras", false);  // every group counts in a removal
    dir.WriteFile("PROD\\TOOL.EXE", "x");
    dir.WriteFile("PROD\\KEPT.DLL", "x");  // installed flag 0: the install kept a newer copy
    dir.WriteFile("WINDOWS\\SYSTEM\\SHARED.DLL", "x");
    dir.WriteFile("WINDOWS\\TOOL.INI", "x");
    dir.WriteFile("PROD\\DATA\\SAMPLE.DAT", "x");
    Log("Program", "TOOL.EXE", 0, true);
    Log("Program", "KEPT.DLL", 0, false);
    Log("Program", "SHARED.DLL", -3, true);
    Log("Program", "TOOL.INI", -2, true);
    Log("Extras", "SAMPLE.DAT", 1, true);

    FileRemoval(destinations, actions).RemoveLoggedFiles(groups, log);

    EXPECT_FALSE(dir.HostExists("PROD\\TOOL.EXE"));
    // The installed flag does not protect a file: KEPT.DLL was logged with 0 and is deleted like
    // the others.
    EXPECT_FALSE(dir.HostExists("PROD\\KEPT.DLL"));
    EXPECT_FALSE(dir.HostExists("WINDOWS\\TOOL.INI"));
    EXPECT_FALSE(dir.HostExists("PROD\\DATA\\SAMPLE.DAT"));
    // A file logged for the system folder, id -3, stays on disk; the removal just gives back one
    // use of it.
    EXPECT_TRUE(dir.HostExists("WINDOWS\\SYSTEM\\SHARED.DLL"));
    EXPECT_TRUE(dir.HostExists("WINDOWS\\mvktd.log"));
    const std::string shared = dir / "WINDOWS\\SYSTEM\\SHARED.DLL";
    // Files come in log order, group by group. Each is shown before it is handled, the shared
    // count follows its own file, and the program items go once, at the very end.
    EXPECT_EQ(actions.calls, (std::vector<std::string>{
                                 "show " + (dir / "PROD\\TOOL.EXE"),
                                 "show " + (dir / "PROD\\KEPT.DLL"),
                                 "show " + shared,
                                 "count " + shared,
                                 "show " + (dir / "WINDOWS\\TOOL.INI"),
                                 "show " + (dir / "PROD\\DATA\\SAMPLE.DAT"),
                                 "items",
                             }));
}

TEST_F(FileRemovalTest, MissingFilesAndMissingSectionsAreSkippedQuietly) {
    AddGroup(groups, "Gone", true);  // no section in the log
    AddGroup(groups, "Program", true);
    dir.WriteFile("PROD\\LAST.TXT", "x");
    Log("Program", "NEVER.TXT", 0, true);  // logged, but already missing
    Log("Program", "LAST.TXT", 0, true);

    FileRemoval removal(destinations, actions);
    removal.RemoveLoggedFiles(groups, log);
    EXPECT_TRUE(removal.UnresolvedDestinations().empty());

    EXPECT_FALSE(dir.HostExists("PROD\\LAST.TXT"));
    // NEVER.TXT is announced although it is not on disk, since progress follows the log. The group
    // without a section leaves no trace in the calls.
    EXPECT_EQ(actions.calls,
              (std::vector<std::string>{"show " + (dir / "PROD\\NEVER.TXT"),
                                        "show " + (dir / "PROD\\LAST.TXT"), "items"}));
}

TEST_F(FileRemovalTest, BothFilesOfOneNameInTwoFoldersGo) {
    AddGroup(groups, "Program", true);
    dir.WriteFile("PROD\\README.TXT", "main");
    dir.WriteFile("PROD\\DATA\\README.TXT", "data");
    dir.WriteFile("PROD\\TOOL.EXE", "x");
    {
        // As the copy records them: the group's section keeps one README.TXT, the last.
        UninstallLogWriter writer{log};
        const struct {
            const char* file;
            int destination;
        } installed[] = {
            {"PROD\\README.TXT", 0}, {"PROD\\TOOL.EXE", 0}, {"PROD\\DATA\\README.TXT", 1}};
        for (const auto& file : installed) {
            InstallPath path(dir / file.file);
            // The section is keyed by the bare name, so the second README.TXT replaces destination
            // 0 by 1. The record keeps its old place before TOOL.EXE, which is why
            // PROD\DATA\README.TXT is shown first below.
            writer.Write("Program", path, file.destination, true, false);
            InstalledFile record;
            record.destinationId = static_cast<std::int16_t>(file.destination);
            record.name = path.GetFileName();
            // This second record keeps the destination together with the name. Without it nothing
            // in the log would lead back to PROD\README.TXT.
            writer.WriteInstalledFile(record);
        }
    }

    // The writer's block has ended by now, so the log is complete and closed when the removal
    // reads it.
    FileRemoval(destinations, actions).RemoveLoggedFiles(groups, log);

    EXPECT_FALSE(dir.HostExists("PROD\\README.TXT"));
    EXPECT_FALSE(dir.HostExists("PROD\\DATA\\README.TXT"));
    EXPECT_FALSE(dir.HostExists("PROD\\TOOL.EXE"));
    // Each file is dealt with once: the group's records first, then the one only the new
    // section names.
    EXPECT_EQ(actions.calls, (std::vector<std::string>{
                                 "show " + (dir / "PROD\\DATA\\README.TXT"),
                                 "show " + (dir / "PROD\\TOOL.EXE"),
                                 "show " + (dir / "PROD\\README.TXT"),
                                 "items",
                             }));
}

TEST_F(FileRemovalTest, SecondRemovalOnlyCountsSharedFilesAgain) {
    AddGroup(groups, "Program", true);
    dir.WriteFile("PROD\\TOOL.EXE", "x");
    dir.WriteFile("WINDOWS\\SYSTEM\\SHARED.DLL", "x");
    Log("Program", "TOOL.EXE", 0, true);
    Log("Program", "SHARED.DLL", -3, true);

    FileRemoval(destinations, actions).RemoveLoggedFiles(groups, log);
    // A fresh recorder keeps the calls of the second run apart from those of the first.
    RecordingActions second;
    FileRemoval(destinations, second).RemoveLoggedFiles(groups, log);

    const std::string shared = dir / "WINDOWS\\SYSTEM\\SHARED.DLL";
    EXPECT_TRUE(dir.HostExists("WINDOWS\\SYSTEM\\SHARED.DLL"));
    // The log survives a removal, so the same records are walked again. TOOL.EXE is gone but still
    // shown, and the shared count is lowered once more because no journal is set to remember the
    // first run.
    EXPECT_EQ(second.calls,
              (std::vector<std::string>{"show " + (dir / "PROD\\TOOL.EXE"), "show " + shared,
                                        "count " + shared, "items"}));
}

TEST_F(FileRemovalTest, RefusesKeysThatAreNoPlainFileNameAndUnknownDestinations) {
    // Files an unsafe key or a destination without a folder could reach.
    dir.WriteFile("OUTSIDE.TXT", "keep");
    dir.WriteFile("PROD\\DATA\\INNER.TXT", "keep");
    dir.WriteFile("LOOSE.TXT", "keep");
    dir.WriteFile("PROD\\SAFE.TXT", "x");
    destinations.SetRelative(5, "UNRESOLVED", -1);  // parentless, no directory
    // The first six keys are not bare names: they climb, contain a slash, a backslash or a drive,
    // or are just dots. LOOSE.TXT points to id 5, which has no folder, and OUTSIDE.TXT to id 9,
    // which was not registered. SAFE.TXT is the ordinary record that must still be handled after
    // them.
    dir.WriteFile("WINDOWS\\mvktd.log",
                  "[Program]\r\n"
                  "..\\OUTSIDE.TXT=0|1|0\r\n"
                  "DATA/INNER.TXT=0|1|0\r\n"
                  "DATA\\INNER.TXT=0|1|0\r\n"
                  "X:OUTSIDE.TXT=0|1|0\r\n"
                  "..=0|1|0\r\n"
                  ".=0|1|0\r\n"
                  "LOOSE.TXT=5|1|0\r\n"
                  "OUTSIDE.TXT=9|1|0\r\n"
                  "SAFE.TXT=0|1|0\r\n");
    AddGroup(groups, "Program", true);
    // A name without a folder would be taken relative to the current directory: make that the
    // folder holding LOOSE.TXT.
    std::string previous = os::CurrentDirectory();
    ASSERT_TRUE(os::ChangeDirectory(dir.Path().c_str()));

    FileRemoval removal(destinations, actions);
    removal.RemoveLoggedFiles(groups, log);
    // The current directory belongs to the whole process, so it is put back before anything else
    // runs.
    os::ChangeDirectory(previous.c_str());

    // The files of destinations without a folder are kept, and the removal says which.
    EXPECT_EQ(removal.UnresolvedDestinations(), (std::vector<std::int16_t>{5, 9}));
    EXPECT_TRUE(dir.HostExists("OUTSIDE.TXT"));
    EXPECT_TRUE(dir.HostExists("PROD\\DATA\\INNER.TXT"));
    EXPECT_TRUE(dir.HostExists("LOOSE.TXT"));
    EXPECT_FALSE(dir.HostExists("PROD\\SAFE.TXT"));
    // Refused records are dropped before the progress display: just the one sound file is shown.
    EXPECT_EQ(actions.calls,
              (std::vector<std::string>{"show " + (dir / "PROD\\SAFE.TXT"), "items"}));
}

TEST_F(FileRemovalTest, ReadOnlyLoggedFileGoesAndAnUnloggedOneIsNotTouched) {
    AddGroup(groups, "Program", true);
    dir.WriteFile("PROD\\LOCKED.TXT", "x");
    dir.WriteFile("PROD\\MINE.TXT", "the user's");
    os::ErrorCode error = 0;
    // Both files get the same attribute, so the one difference between them is that LOCKED.TXT is
    // in the log.
    for (const char* name : {"PROD\\LOCKED.TXT", "PROD\\MINE.TXT"})
        ASSERT_TRUE(os::SetReadOnly((dir / name).c_str(), true, &error));
    Log("Program", "LOCKED.TXT", 0, true);

    FileRemoval removal(destinations, actions);
    removal.RemoveLoggedFiles(groups, log);

    EXPECT_FALSE(dir.HostExists("PROD\\LOCKED.TXT"));
    os::FileStatus status;
    ASSERT_TRUE(os::GetFileStatus((dir / "PROD\\MINE.TXT").c_str(), &status, &error));
    // Not just the file but its attribute must survive: the removal may clear read-only on files
    // it deletes, not on a neighbour in the same folder.
    EXPECT_TRUE(status.attributes & os::kAttrReadOnly);
    // Read-only is overcome on the spot and is not treated like a file in use, which would be left
    // to the restart.
    EXPECT_FALSE(removal.NeedsRestart());
    // Windows refuses to delete a read-only file, so the attribute is cleared to let the temporary
    // folder be emptied.
    os::SetReadOnly((dir / "PROD\\MINE.TXT").c_str(), false, &error);
}

TEST_F(FileRemovalTest, FileInUseIsLeftToTheRestartWithTheFoldersItEmpties) {
    // PROD\DATA\DEEP holds only the file in use, PROD\DATA then only DEEP: both are left to the
    // restart. PROD\HELP keeps a file of the user's, so it stays, and so does PROD around it.
    destinations.SetPath(2, dir / "PROD\\DATA\\DEEP\\");
    destinations.SetPath(3, dir / "PROD\\HELP\\");
    std::filesystem::create_directories(dir.HostPath() + "/PROD/DATA/DEEP");
    std::filesystem::create_directories(dir.HostPath() + "/PROD/HELP");
    AddGroup(groups, "Program", true);
    dir.WriteFile("PROD\\TOOL.EXE", "x");
    dir.WriteFile("PROD\\DATA\\SAMPLE.DAT", "x");
    dir.WriteFile("PROD\\DATA\\DEEP\\HELD.DAT", "x");
    dir.WriteFile("PROD\\HELP\\HELP.TXT", "x");
    dir.WriteFile("PROD\\HELP\\NOTES.TXT", "the user's");
    os::ErrorCode error = 0;
    // The file is read-only as well as open, so clearing the attribute is not enough to delete it
    // and the restart path is still needed.
    ASSERT_TRUE(os::SetReadOnly((dir / "PROD\\DATA\\DEEP\\HELD.DAT").c_str(), true, &error));
    Log("Program", "TOOL.EXE", 0, true);
    Log("Program", "SAMPLE.DAT", 1, true);
    Log("Program", "HELD.DAT", 2, true);
    Log("Program", "HELP.TXT", 3, true);
    // Held open by another program: its delete is refused.
    os::FileHandle held = os::OpenFile((dir / "PROD\\DATA\\DEEP\\HELD.DAT").c_str(),
                                       os::OpenMode::ReadShared, &error);
    ASSERT_NE(held, os::kNoFile);
    // The result is dropped on purpose: taking the list empties it, so requests left by earlier
    // tests cannot appear in the comparison further down.
    os::TakeRestartDeletes();

    RecordingLog runLog;
    FileRemoval removal(destinations, actions, runLog);
    removal.RemoveLoggedFiles(groups, log);
    // Must follow RemoveLoggedFiles on the same object. The removal has to remember which files
    // are waiting for the restart to know that DEEP, which still holds HELD.DAT, will be empty
    // then.
    removal.RemoveDirectories();
    // Closed after both steps, so the file counts as in use for the files and for the folders
    // alike.
    os::CloseFile(held, &error);
    // Files are reported in log order, then folders from the deepest up. DATA waits for DEEP,
    // while HELP stays for NOTES.TXT and thereby keeps PROD.
    const std::vector<std::string> lines = {
        "deleted " + dir / "PROD\\TOOL.EXE",
        "deleted " + dir / "PROD\\DATA\\SAMPLE.DAT",
        "scheduled for deletion at restart: " + dir / "PROD\\DATA\\DEEP\\HELD.DAT" + " (in use)",
        "deleted " + dir / "PROD\\HELP\\HELP.TXT",
        "scheduled for deletion at restart: folder " + dir / "PROD\\DATA\\DEEP\\",
        "scheduled for deletion at restart: folder " + dir / "PROD\\DATA\\",
        "kept folder " + dir / "PROD\\HELP\\" + ": not empty",
        "kept folder " + dir / "PROD\\" + ": not empty",
    };
    EXPECT_EQ(runLog.lines, lines);

    EXPECT_TRUE(dir.HostExists("PROD\\DATA\\DEEP\\HELD.DAT"));
    EXPECT_FALSE(dir.HostExists("PROD\\TOOL.EXE"));
    EXPECT_FALSE(dir.HostExists("PROD\\DATA\\SAMPLE.DAT"));
    EXPECT_FALSE(dir.HostExists("PROD\\HELP\\HELP.TXT"));
    EXPECT_TRUE(dir.HostExists("PROD\\HELP\\NOTES.TXT"));
    ASSERT_TRUE(removal.NeedsRestart());
    std::vector<std::string> left;
    for (const InstallPath& path : removal.RestartDeletes())
        left.push_back(path.Text());
    // The order matters: the restart works through the list from the front, and a folder can go
    // only once it is empty. So the file comes first, then DEEP, then DATA. The folders appear
    // here without their closing backslash.
    const std::vector<std::string> expected = {dir / "PROD\\DATA\\DEEP\\HELD.DAT",
                                               dir / "PROD\\DATA\\DEEP", dir / "PROD\\DATA"};
    EXPECT_EQ(left, expected);
#ifndef _WIN32
    EXPECT_EQ(os::TakeRestartDeletes(), expected);  // on Windows the system holds them
#endif
    os::SetReadOnly((dir / "PROD\\DATA\\DEEP\\HELD.DAT").c_str(), false, &error);
}

TEST_F(FileRemovalTest, TheRunningSetupProgramStays) {
    AddGroup(groups, "Program", true);
    dir.WriteFile("PROD\\SETUP.EXE", "the running program");
    Log("Program", "SETUP.EXE", 0, true);
    // The path of the running program is given in lower case while the log says SETUP.EXE, so the
    // two must be matched without regard to letter case.
    os::SetFolder('M', dir / "PROD\\setup.exe");

    FileRemoval removal(destinations, actions);
    removal.RemoveLoggedFiles(groups, log);
    removal.RemoveDirectories();
    // The setting outlives the test object, so it is cleared again for the tests that follow.
    os::SetFolder('M', "");

    EXPECT_TRUE(dir.HostExists("PROD\\SETUP.EXE"));
    // The program is left alone altogether; it is not put on the list for the restart either.
    EXPECT_FALSE(removal.NeedsRestart());
}

TEST(IsPlainFileName, AcceptsOnlyABareName) {
    struct Case {
        const char* name;
        bool plain;
    };
    // "." and ".." are refused as whole names, but "...x" is an ordinary name that merely starts
    // with dots. A separator or a colon refuses the name wherever it stands, even at the end as in
    // "x:".
    const Case cases[] = {
        {"TOOL.EXE", true}, {"README", true}, {"a b.txt", true}, {"...x", true},
        {"", false},        {".", false},     {"..", false},     {"..\\x", false},
        {"sub\\x", false},  {"sub/x", false}, {"C:x", false},    {"x:", false},
        {"\\x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(IsPlainFileName, TrailByteOfADoubleByteCharacterIsNoSeparator) {
    os::SetDoubleByteCodePage(true);
    if (!os::IsLeadByte(0x95)) GTEST_SKIP() << "no double-byte code page on this system";
    EXPECT_TRUE(IsPlainFileName("\x95\x5C.TXT"));  // one double-byte character, trail byte 0x5C
    // The first backslash is a real separator, so the name is refused even though a double-byte
    // character follows it. A check that skipped too many bytes would miss it.
    EXPECT_FALSE(IsPlainFileName("A\\\x95\x5C.TXT"));
    os::SetDoubleByteCodePage(false);
}

// A smaller fixture for the folder step alone: it needs no log and no groups, because
// RemoveDirectories works from the destination table and what is on disk.
class RemoveDirectoriesTest : public ::testing::Test {
  protected:
    void MakeFolders(std::initializer_list<const char*> folders) {
        for (const char* folder : folders)
            std::filesystem::create_directories(dir.HostPath() + "/" + folder);
    }

    TempDir dir;
    DestinationMap destinations;
};

TEST_F(RemoveDirectoriesTest, RemovesNestedEmptyDestinationsWhateverTheTableOrder) {
    // The folders are made nested, with DEEP two levels below PROD, while its id 3 puts it last in
    // the table. Removing in table order would try PROD first and fail, since it is not empty.
    MakeFolders({"PROD/SUB/DEEP", "PROD/OTHER", "WIN"});
    destinations.SetPath(-2, dir / "WIN\\");  // built-ins are never removed
    destinations.SetPath(0, dir / "PROD\\");
    destinations.SetPath(1, dir / "PROD\\SUB\\");
    destinations.SetPath(2, dir / "PROD\\OTHER\\");
    destinations.SetPath(3, dir / "PROD\\SUB\\DEEP\\");

    // Five destinations are registered but four are listed: the built-in id -2 is left out, which
    // keeps the Windows folder from being removed even when it is empty.
    EXPECT_EQ(DirectoriesDeepestFirst(destinations).size(), 4u);
    std::vector<std::string> order;
    for (const InstallPath& folder : DirectoriesDeepestFirst(destinations))
        order.push_back(folder.Text());
    // A folder comes before the one that contains it. SUB and OTHER lie equally deep, and neither
    // has to wait for the other.
    EXPECT_EQ(order, (std::vector<std::string>{dir / "PROD\\SUB\\DEEP\\", dir / "PROD\\SUB\\",
                                               dir / "PROD\\OTHER\\", dir / "PROD\\"}));

    RecordingActions actions;
    FileRemoval(destinations, actions).RemoveDirectories();

    EXPECT_FALSE(dir.HostExists("PROD"));
    EXPECT_TRUE(dir.HostExists("WIN"));
}

TEST_F(RemoveDirectoriesTest, AFolderWithAnUnloggedFileStaysAndSoDoItsParents) {
    MakeFolders({"PROD/SUB", "PROD/EMPTY"});
    dir.WriteFile("PROD\\SUB\\NOTES.TXT", "the user's");
    destinations.SetPath(0, dir / "PROD\\");
    destinations.SetPath(1, dir / "PROD\\SUB\\");
    destinations.SetPath(2, dir / "PROD\\EMPTY\\");
    // This destination has neither a parent nor a path of its own, so it must be passed over and
    // not be taken as a folder relative to the current directory.
    destinations.SetRelative(4, "NOWHERE", -1);  // no directory: nothing to remove

    RecordingActions actions;
    FileRemoval(destinations, actions).RemoveDirectories();

    // NOTES.TXT keeps SUB, and SUB keeps PROD. Their empty neighbour goes all the same, so one
    // folder that stays does not end the loop.
    EXPECT_TRUE(dir.HostExists("PROD\\SUB\\NOTES.TXT"));
    EXPECT_FALSE(dir.HostExists("PROD\\EMPTY"));
}

// Hostile logs, read once and walked in memory as the removal run does: a record whose destination
// would wrap (into the Windows directory, -2) refuses the whole log before anything is deleted;
// names that would leave their folder are skipped; the sound records beside them go.
TEST_F(FileRemovalTest, HostileLogsDeleteNothingOutsideTheProduct) {
    struct Case {
        const char* name;
        const char* records;  // the lines of section [Program]
        // True when the whole log must be turned down with a bad-number exception; false when bad
        // names are merely skipped.
        bool refused;
        bool productFileGoes;
    };
    // Cut to 16 bits, 65534 and 2147483646 would both become -2, the Windows folder, and the flag
    // 4294967296 cut to 32 bits would become 0. The damaged record stands after the sound one, so
    // PROD.TXT survives only if the records are checked before the first delete.
    const Case cases[] = {
        {"sound", "PROD.TXT=0|1|0\r\n", false, true},
        {"id 2147483646", "PROD.TXT=0|1|0\r\nWIN.INI=2147483646|1|0\r\n", true, false},
        {"id 65534", "PROD.TXT=0|1|0\r\nWIN.INI=65534|1|0\r\n", true, false},
        {"id -2147483648", "PROD.TXT=0|1|0\r\nWIN.INI=-2147483648|1|0\r\n", true, false},
        {"flag 4294967296", "PROD.TXT=0|1|0\r\nWIN.INI=0|4294967296|0\r\n", true, false},
        {"climbing name", "PROD.TXT=0|1|0\r\n..\\WINDOWS\\WIN.INI=0|1|0\r\n", false, true},
        {"dots", "PROD.TXT=0|1|0\r\n..=0|1|0\r\n", false, true},
        {"drive", "PROD.TXT=0|1|0\r\nC:WIN.INI=0|1|0\r\n", false, true},
    };
    AddGroup(groups, "Program", true);
    for (const Case& c : cases) {
        // Both files are written again for each case, because an earlier case may have deleted the
        // product file.
        dir.WriteFile("PROD\\PROD.TXT", "x");
        dir.WriteFile("WINDOWS\\WIN.INI", "x");
        dir.WriteFile("WINDOWS\\mvktd.log", std::string("[Program]\r\n") + c.records);
        // The removal gets the parsed text and not the path, so checking and deleting work on the
        // same content.
        std::unique_ptr<ProfileText> text = ProfileText::Read(log);
        bool refused = false;
        try {
            FileRemoval(destinations, actions).RemoveLoggedFiles(groups, *text);
        } catch (CInstallProfileException* e) {
            // Searching backwards from position 0 can match just at the start, so this asks
            // whether the subject begins with the section and key of the damaged record.
            refused = e->m_cause == CInstallProfileException::badNumber &&
                      e->m_subject.rfind("[Program] WIN.INI: field ", 0) == 0;
            e->Delete();
        }
        EXPECT_EQ(refused, c.refused) << c.name;
        EXPECT_EQ(!dir.HostExists("PROD\\PROD.TXT"), c.productFileGoes) << c.name;
        EXPECT_TRUE(dir.HostExists("WINDOWS\\WIN.INI")) << c.name;
    }
}

namespace {

// The process dies in the middle of a removal.
struct Killed {};

// Dies at the `killAt`-th lowering of a count (1 the first; 0 never), before or after it.
class KilledActions : public RecordingActions {
  public:
    void DecrementSharedCount(const InstallPath& path) override {
        // Counted before either throw, so the lowering that is cut short has a number too.
        ++lowerings;
        if (lowerings == killAt && !afterLowering) throw Killed{};
        RecordingActions::DecrementSharedCount(path);
        if (lowerings == killAt) throw Killed{};
    }
    int killAt = 0;
    // False dies with the count unchanged, true with the count already lowered but before the
    // procedure gets control back. In both cases the caller sees the same exception.
    bool afterLowering = false;
    int lowerings = 0;
};

}  // namespace

TEST_F(FileRemovalTest, ARemovalKilledAndStartedAgainLowersEachCountOnce) {
    AddGroup(groups, "Program", true);
    AddGroup(groups, "Extras", true);
    const std::string a = dir / "WINDOWS\\SYSTEM\\A.DLL", b = dir / "WINDOWS\\SYSTEM\\B.DLL";
    Log("Program", "A.DLL", -3, true);
    Log("Program", "TOOL.EXE", 0, true);
    Log("Program", "B.DLL", -3, true);
    // The removal lowers counts three times, for A, B and A again. A full run therefore takes A
    // from 5 to 3 and B from 2 to 1.
    Log("Extras", "A.DLL", -3, true);  // two groups share it: two uses to give back
    const std::string journalPath = dir / "WINDOWS\\mvktd.jnl";
    // Every moment a kill can come between two counts: before or after each of the three.
    for (int killAt = 0; killAt <= 3; ++killAt)
        for (bool afterLowering : {false, true}) {
            // Without a kill the second flag changes nothing, so the undisturbed run is done once.
            if (killAt == 0 && afterLowering) continue;
            SCOPED_TRACE("kill at lowering " + std::to_string(killAt) +
                         (afterLowering ? ", after it" : ", before it"));
            dir.WriteFile("PROD\\TOOL.EXE", "x");
            // Removes what the previous round may have left, so that this run starts without a
            // journal.
            std::filesystem::remove(dir.HostPath() + "/WINDOWS/mvktd.jnl");
            KilledActions killed;
            killed.counts = {{a, 5}, {b, 2}};
            killed.killAt = killAt;
            killed.afterLowering = afterLowering;
            {
                JournalWriter writer(journalPath);
                RemovalJournal journal(writer);
                // The journal is begun with the log's path before the removal gets it, so the file
                // already says what was under way when the first count changes.
                journal.Begin(log.Text());
                FileRemoval removal(destinations, killed);
                removal.SetJournal(&journal);
                try {
                    removal.RemoveLoggedFiles(groups, log);
                    // Reached only when nothing was thrown. After a kill the journal stays on
                    // disk, which is how the next start knows that a removal was broken off.
                    writer.Discard();
                } catch (const Killed&) {
                }
            }
            // Read after the block has ended and the writer is gone, as a new process would find
            // the file.
            std::vector<JournalEntry> left = ReadJournal(journalPath);
            ASSERT_EQ(IsRemovalJournal(left), killAt != 0);
            if (killAt == 0) {
                EXPECT_EQ(killed.counts[a], 3u);
                EXPECT_EQ(killed.counts[b], 1u);
                continue;
            }
            RecordingActions again;
            // The counts carry over from the killed run, as they would on a real system where they
            // outlive the process.
            again.counts = killed.counts;
            JournalWriter writer(journalPath);
            // The entries of the broken run are taken over before Begin and before the removal
            // starts; without them the second run would lower again what the first had finished.
            writer.Resume(left);
            RemovalJournal journal(writer);
            journal.Begin(log.Text());
            FileRemoval removal(destinations, again);
            removal.SetJournal(&journal);
            removal.RemoveLoggedFiles(groups, log);
            // For a kill at the first lowering, A stands at 5 if it came before and at 4 if it
            // came after. The journal is the same in both cases, so the current count has to tell
            // them apart; either way A must end at 3.
            EXPECT_EQ(again.counts[a], 3u);
            EXPECT_EQ(again.counts[b], 1u);
            EXPECT_FALSE(dir.HostExists("PROD\\TOOL.EXE"));
            // Finishing the removal does not discard the journal. It still opens with the begin
            // entry until the caller drops it below.
            EXPECT_EQ(ReadJournal(journalPath).front().kind, ChangeKind::removalBegun);
            writer.Discard();
        }
}
