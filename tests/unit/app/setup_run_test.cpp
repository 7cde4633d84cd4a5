// The state and decisions of a run: its start-up paths and texts, what the options change, the
// page order of the install and of the removal, the group selection, the write-back, the program
// group, the install directory and the exit code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/setup_run.h"
#include "engine/copy_result.h"
#include "engine/install_journal.h"
#include "engine/rollback.h"
#include "errors/setup_exceptions.h"
#include "engine/uninstall_log.h"
#include "paths/disk_actions.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/profile_section.h"
#include "profile/target_map.h"
#include "test_support/temp_dir.h"

namespace {

// The profile carries the name of the running program with the extension ini, so the expected path
// is worked out from the module and holds for a test program of any name.
std::string ProfileBesideProgram() {
    InstallPath module;
    disk::SetToModuleFile(module);
    module.SetExtension("ini");
    return module.Text();
}

std::string ModuleBaseName() {
    InstallPath module;
    disk::SetToModuleFile(module);
    std::string name = module.GetFileName();
    return name.substr(0, name.rfind('.'));
}

// A run as it stands after its command line and before Start, the point from which the tests set
// the log path, fill the maps or start it. The state is created before the options are applied.
struct StartedRun {
    explicit StartedRun(const char* commandLine) {
        run.CreateRunState();
        run.ApplyCommandLine(commandLine);
    }
    SetupRun run;
};

// The ids of the run from its first page on, following each page's next id to the end (-1).
std::vector<int> Walk(const PageSequence& pages) {
    std::vector<int> ids;
    // The bound of 20 ids ends the walk if next ids ever form a circle; the test then fails on the
    // list instead of hanging.
    for (int id = pages.firstId; id != kEndOfRun && ids.size() < 20; id = pages.NextId(id))
        ids.push_back(id);
    return ids;
}

// The three numbers tell for install types 1, 2 and 3 whether the group belongs to the type. The
// map takes over ownership of the group.
void AddGroup(FileGroupMap& groups, const char* name, int type1, int type2, int type3) {
    auto group = std::make_unique<FileGroup>();
    group->name = name;
    group->type1 = type1;
    group->type2 = type2;
    group->type3 = type3;
    groups.Add(std::move(group));
}

}  // namespace

// The state before Start: paths derived from the program and the Windows directory, fixed texts,
// and the mode flags off. Groups and targets are empty until they are loaded or added.
TEST(SetupRun, StartsWithTheProfileBesideTheProgramAndTheLogInTheWindowsDirectory) {
    StartedRun started("");
    const SetupRun& run = started.run;
    EXPECT_EQ(run.ProfilePath().Text(), ProfileBesideProgram());
    EXPECT_EQ(run.SourcePath().Text(), disk::StartingFolder(PathKind::ModuleDirectory).Text());
    InstallPath log = disk::StartingFolder(PathKind::WindowsDirectory);
    log.SetFileName("mvktd.log");
    EXPECT_EQ(run.LogPath().Text(), log.Text());
    EXPECT_EQ(run.SetupTitle(), "Morvek Tandril Setup");
    EXPECT_EQ(run.ProgramGroup(), "Morvek Quillon");
    EXPECT_EQ(run.ProductExe(), "mvktd.exe");
    EXPECT_EQ(run.DisplayName(), "MVK Tandril");
    EXPECT_TRUE(run.WritesBack());
    EXPECT_FALSE(run.RemoveMode() || run.BatchMode() || run.IgnoreConditions() || run.Aborted());
    EXPECT_EQ(run.NotifyThread(), 0u);
    EXPECT_EQ(run.Destinations().GetCount(), 3u);  // the built-ins
    EXPECT_EQ(run.Groups().GetCount(), 0u);
    EXPECT_EQ(run.Targets().GetCount(), 0u);
}

TEST(SetupRun, OptionsSetPathsAndFlags) {
    struct Case {
        const char* commandLine;
        const char* directory;  // null: the profile beside the program
        unsigned notifyThread;
        bool remove, batch, ignore;
    };
    const Case cases[] = {
        {"/D:B:\\DISK1 /B", "B:\\DISK1\\", 0, false, true, false},
        {"/T:12 /T:34", nullptr, 34, false, false, false},
        {"/T4711", nullptr, 4711, false, false, false},
        {"/T0", nullptr, 0, false, false, false},
        {"/Tabc", nullptr, 0, false, false, false},
        {"/U:x", nullptr, 0, true, false, false},
        {"/UB", nullptr, 0, true, false, false},
        {"/u /b /i", nullptr, 0, false, false, false},
        {"/U /D:X:\\ /I", "X:\\", 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        StartedRun started(c.commandLine);
        const SetupRun& run = started.run;
        if (c.directory != nullptr) {
            EXPECT_EQ(run.ProfilePath().Text(),
                      std::string(c.directory) + ModuleBaseName() + ".ini");
            EXPECT_EQ(run.SourcePath().Text(), c.directory);
        } else {
            EXPECT_EQ(run.ProfilePath().Text(), ProfileBesideProgram());
        }
        EXPECT_EQ(run.NotifyThread(), c.notifyThread);
        EXPECT_EQ(run.RemoveMode(), c.remove);
        // The page order is compared by address, since a run refers to one of the shared sequences
        // and has no copy.
        EXPECT_EQ(&run.Pages(), c.remove ? &kRemovalPages : &kInstallPages);
        EXPECT_EQ(run.BatchMode(), c.batch);
        EXPECT_EQ(run.IgnoreConditions(), c.ignore);
    }
}

// The page ids are spelled out, so a change of order has to be made here too. Page 116 is in none
// of the walks; its next id ends the run in each of the four sequences. Page 114 is in all four
// walks, so it is absent from the lists of foreign pages below.
TEST(SetupRun, EachRunHasItsOwnPageOrderAndBothEndOnPage116AfterAnAbandonedRun) {
    EXPECT_EQ(Walk(kInstallPages), (std::vector<int>{102, 114, 1537, 104, 106, 108, 1549, 115}));
    EXPECT_EQ(Walk(kRemovalPages), (std::vector<int>{1545, 114, 1546, 1550, 1547}));
    for (const PageSequence* pages : {&kInstallPages, &kRemovalPages}) {
        EXPECT_EQ(pages->NextId(kNotInstalledPage), kEndOfRun);
        EXPECT_FALSE(pages->Contains(-1));
        EXPECT_FALSE(pages->Contains(113));  // the diskette prompt is a dialog, not a page
    }
    // Neither run reaches the other's pages.
    for (int id : {1545, 1546, 1550, 1547})
        EXPECT_FALSE(kInstallPages.Contains(id)) << id;
    for (int id : {102, 1537, 104, 106, 108, 1549, 115})
        EXPECT_FALSE(kRemovalPages.Contains(id)) << id;
    // A verify reads the log and checks; it reaches no page that changes anything.
    EXPECT_EQ(Walk(kVerifyPages), (std::vector<int>{114, 1551}));
    EXPECT_EQ(kVerifyPages.NextId(kNotInstalledPage), kEndOfRun);
    for (int id : {1545, 1546, 1550, 1547, 102, 1537, 104, 106, 108, 1549, 115})
        EXPECT_FALSE(kVerifyPages.Contains(id)) << id;
    EXPECT_FALSE(kInstallPages.Contains(1551));
    EXPECT_FALSE(kRemovalPages.Contains(1551));
    // A repair reads the log and puts back what is damaged on its one page.
    EXPECT_EQ(Walk(kRepairPages), (std::vector<int>{114, 1552}));
    EXPECT_EQ(kRepairPages.NextId(kNotInstalledPage), kEndOfRun);
    for (int id : {1545, 1546, 1550, 1547, 102, 1537, 104, 106, 108, 1549, 115, 1551})
        EXPECT_FALSE(kRepairPages.Contains(id)) << id;
}

// Start picks the first page and the file to read. When modes clash, verify wins over repair and
// removal, and repair wins over removal, so /U /R starts at 114 with RepairMode set and RemoveMode
// clear. A run that works from the log has ProfilePath switched to the log's path, while
// SourcePath keeps the folder of option D.
TEST(SetupRun, StartingARemovalReadsTheUninstallLogAndKeepsTheSourceOfOptionD) {
    struct Case {
        const char* commandLine;
        int firstPage;
        bool readsLog;
    };
    const Case cases[] = {
        {"", 102, false},
        {"/B /I", 102, false},
        {"/U", 1545, true},
        {"/U /D:X:\\", 1545, true},
        {"/V", 114, true},
        // A verify changes nothing: it outweighs the removal and the repair.
        {"/U /V", 114, true},
        {"/R /D:X:\\", 114, true},
        {"/R /V", 114, true},
        {"/U /R", 114, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        StartedRun started(c.commandLine);
        SetupRun& run = started.run;
        std::string profile = run.ProfilePath().Text();
        std::string source = run.SourcePath().Text();
        EXPECT_EQ(run.Start(), c.firstPage);
        EXPECT_EQ(run.ProfilePath().Text(), c.readsLog ? run.LogPath().Text() : profile);
        EXPECT_EQ(run.SourcePath().Text(), source);
        // The diskettes' own profile stays known to a run that reads the log.
        EXPECT_EQ(run.SourceProfilePath(), profile);
        const bool repair = std::string(c.commandLine).find("/R") != std::string::npos &&
                            std::string(c.commandLine).find("/V") == std::string::npos;
        EXPECT_EQ(run.RepairMode(), repair);
        // 1545 is the first page of the removal order, so the page stands for the mode; /U with /V
        // or /R must end with RemoveMode off.
        EXPECT_EQ(run.RemoveMode(), c.firstPage == 1545);
    }
}

// A folder of option D that would not fit a path ends the run at its start (page 116, failed),
// install or removal, instead of leaving it to read from the program's own folder.
TEST(SetupRun, AnOptionDTooLongForAPathEndsTheRun) {
    const std::string fits = "X:\\" + std::string(200, 'D');     // the profile in it still fits
    const std::string tooLong = "X:\\" + std::string(277, 'D');  // 280 characters
    struct Case {
        std::string commandLine;
        bool refused;
    };
    const Case cases[] = {
        {"/D:" + fits + " /Q", false},
        {"/D:" + tooLong + " /Q", true},
        {"/U /D:" + tooLong, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine.substr(0, 12));
        StartedRun started(c.commandLine.c_str());
        SetupRun& run = started.run;
        // The refusal is known as soon as the options are applied; Start acts on it.
        EXPECT_EQ(run.RefusedDirectory().empty(), !c.refused);
        int first = run.Start();
        if (c.refused) {
            EXPECT_EQ(first, kNotInstalledPage);
            EXPECT_EQ(run.ExitCode(true, kNotInstalledPage), 1);
        } else {
            EXPECT_EQ(first, 102);
            EXPECT_EQ(run.SourcePath().Text(), fits + "\\");
        }
    }
}

// In batch mode an empty name does not come from a user's choice, so it is ignored and the default
// stays. Otherwise the empty choice is kept. A name that is not empty replaces the group in both
// modes.
TEST(SetupRun, BatchModeKeepsTheDefaultProgramGroupForAnEmptyChoice) {
    for (bool batch : {false, true}) {
        SCOPED_TRACE(batch);
        StartedRun started(batch ? "/B" : "");
        SetupRun& run = started.run;
        run.SetProgramGroup("");
        EXPECT_EQ(run.ProgramGroup(), batch ? "Morvek Quillon" : "");  // a user's empty choice
        run.SetProgramGroup("Tools");
        EXPECT_EQ(run.ProgramGroup(), "Tools");
    }
}

// The type 2 column of the three groups reads 1, 0, 1. Types 1 and 3 would both select 1, 1, 0, so
// choosing the wrong column shows.
TEST(SetupRun, TheInstallSelectsTheGroupsOfInstallTypeTwo) {
    StartedRun started("");
    SetupRun& run = started.run;
    AddGroup(run.Groups(), "Program", 1, 1, 1);
    AddGroup(run.Groups(), "Extras", 1, 0, 1);
    AddGroup(run.Groups(), "Help", 0, 1, 0);
    run.SelectGroups(SetupRun::kInstallType);
    std::vector<int> selected;
    for (const auto& group : run.Groups())
        selected.push_back(group->selected);
    EXPECT_EQ(selected, (std::vector<int>{1, 0, 1}));
}

// WriteBack stores in the log what a later removal loads. The test first looks at the order of the
// sections in the text and then has a second run load its maps from the same file, to show that
// what was written can be read back.
TEST(SetupRun, WriteBackPutsDestinationsGroupsTargetsAndTheProgramGroupIntoTheLogInThatOrder) {
    TempDir dir;
    StartedRun started("");
    SetupRun& run = started.run;
    run.SetLogPath(dir / "mvktd.log");
    run.Destinations().SetRelative(0, "\\APPS\\TOOL", -1);
    run.Destinations().SetPath(0, "C:\\APPS\\TOOL\\");
    AddGroup(run.Groups(), "Program", 1, 1, 1);
    auto target = std::make_unique<Target>();
    target->name = "TOOL.EXE";
    target->itemTitle = "Tool";
    target->programPath = "C:\\APPS\\TOOL\\TOOL.EXE";
    run.Targets().Add(std::move(target));
    run.SetProgramGroup("Tandril Tools");
    run.WriteBack();

    std::string text = dir.ReadFile("mvktd.log");
    std::size_t destinations = text.find("[destinations]");
    std::size_t groups = text.find("[groups]");
    std::size_t targets = text.find("[targets]");
    std::size_t programGroup = text.find("[program group]");
    ASSERT_NE(destinations, std::string::npos) << text;
    ASSERT_NE(groups, std::string::npos) << text;
    ASSERT_NE(targets, std::string::npos) << text;
    ASSERT_NE(programGroup, std::string::npos) << text;
    EXPECT_LT(destinations, groups);
    EXPECT_LT(groups, targets);
    EXPECT_LT(targets, programGroup);
    // The default passed here differs from the stored name, so falling back to it would fail.
    EXPECT_EQ(ReadProgramGroup(run.LogPath(), "Morvek Quillon"), "Tandril Tools");

    // This run shares nothing with the first but the log file, so the directory, group and target
    // below come from the file.
    SetupRun removal;
    removal.CreateRunState();
    removal.Destinations().Load(run.LogPath());
    removal.Groups().Load(run.LogPath());
    removal.Targets().Load(run.LogPath());
    EXPECT_EQ(removal.InstallDirectory().Text(), "C:\\APPS\\TOOL\\");
    EXPECT_NE(removal.Groups().Find("Program"), nullptr);
    // Target names are found without regard to case: it was stored as TOOL.EXE.
    ASSERT_NE(removal.Targets().Find("tool.exe"), nullptr);
    EXPECT_EQ(removal.Targets().Find("tool.exe")->itemTitle, "Tool");
}

// Before destination 0 has a path, the directory is an empty text and not a failure.
TEST(SetupRun, TheInstallDirectoryIsDestinationZeroOrEmptyWithoutIt) {
    StartedRun started("");
    SetupRun& run = started.run;
    EXPECT_EQ(run.InstallDirectory().Text(), "");
    run.Destinations().SetPath(0, "D:\\MVKCD\\");
    EXPECT_EQ(run.InstallDirectory().Text(), "D:\\MVKCD\\");
}

// A run that never started gives 2, whatever else was noted. An aborted run, or one whose last
// page is 116, gives the code of the first stop noted, or 1 without one; so damaged media followed
// by Cancel gives 7, not 5. A run that reached its own end ignores noted stops. It reports files
// left damaged by a repair as 11, differences found by a verify as 10, files left out as 3, a
// pending restart as 4, and otherwise 0. Files left out outweigh the restart.
TEST(SetupRun, TheExitCodeTellsTheOutcome) {
    struct Case {
        const char* what;
        bool started, aborted;
        int lastPage;
        std::vector<RunOutcome> stops;  // noted in this order
        int notInstalled;
        bool restart;
        int expected;
        int differences = 0;  // files a verify found missing or changed
        int unrepaired = 0;   // files a repair left missing or changed
    };
    const Case cases[] = {
        {"install completed", true, false, 115, {}, 0, false, 0},
        {"removal completed", true, false, 1547, {}, 0, false, 0},
        {"files left out", true, false, 115, {}, 2, false, 3},
        {"restart needed", true, false, 1547, {}, 0, true, 4},
        {"files left out outweigh a restart", true, false, 115, {}, 1, true, 3},
        {"abandoned without a reason", true, false, 116, {}, 0, false, 1},
        {"aborted on a later page", true, true, 115, {}, 0, false, 1},
        {"cancelled", true, true, 116, {RunOutcome::cancelled}, 0, false, 5},
        {"diskette missing", true, true, 116, {RunOutcome::disketteMissing}, 0, false, 6},
        {"damaged media, then Cancel",
         true,
         true,
         116,
         {RunOutcome::damagedMedia, RunOutcome::cancelled},
         1,
         true,
         7},
        {"write failure", true, true, 116, {RunOutcome::writeFailed}, 0, false, 8},
        {"a stop noted in a run that completed",
         true,
         false,
         115,
         {RunOutcome::cancelled},
         0,
         false,
         0},
        {"never started", false, false, 0, {}, 0, false, 2},
        {"never started, aborted", false, true, 116, {RunOutcome::cancelled}, 0, false, 2},
        {"verify found differences", true, false, 1551, {}, 0, false, 10, 3},
        {"verify stopped by damage of the log",
         true,
         true,
         116,
         {RunOutcome::damagedMedia},
         0,
         false,
         7,
         2},
        {"repair mended everything", true, false, 1552, {}, 0, false, 0},
        {"repair left files damaged", true, false, 1552, {}, 1, true, 11, 0, 2},
        {"repair stopped by a missing diskette",
         true,
         true,
         116,
         {RunOutcome::disketteMissing},
         0,
         false,
         6,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRun run;
        if (c.aborted) run.SetAborted();
        for (RunOutcome stop : c.stops)
            run.NoteStop(stop);
        for (int i = 0; i < c.notInstalled; ++i)
            run.NoteFileNotInstalled();
        if (c.restart) run.NoteRestartNeeded();
        run.NoteDifferences(c.differences);
        run.NoteUnrepaired(c.unrepaired);
        EXPECT_EQ(run.ExitCode(c.started, c.lastPage), c.expected);
        // Outcome leads through ExitCodeOf to the same number, so the two ways to ask cannot drift
        // apart.
        EXPECT_EQ(ExitCodeOf(run.Outcome(c.started, c.lastPage)), c.expected);
    }
}

// Does nothing and answers false where an answer is due, so whatever the tests see undone was
// undone on the files themselves.
class NoRollbackServices : public RollbackServices {
  public:
    void LowerSharedUse(const std::string&) override {}
    bool RestoreAtRestart(const std::string&, const std::string&) override { return false; }
    bool DeleteProgramItem(const std::string&, const std::string&) override { return false; }
    bool DeleteProgramGroup(const std::string&) override { return false; }
    bool RestoreRegistryValue(const std::string&, const RegistryValueRecord&) override {
        return false;
    }
    bool DeleteRegistryKey(const std::string&) override { return false; }
};

// The journal file beside the log is the sign of a run that did not end. A new run with the same
// log path finds it, undoes its entries and removes it, so a second call finds nothing and returns
// false.
TEST(SetupRun, AJournalLeftByARunThatDidNotEndIsRolledBackAtTheNextStart) {
    TempDir dir;
    {
        StartedRun killed("");
        killed.run.SetLogPath(dir / "mvktd.log");
        dir.WriteFile("NEW.TXT", "made by the killed run");
        // fileCreated is undone by deleting the file, which is why NEW.TXT is gone after the
        // recovery.
        killed.run.Journal().Write(ChangeKind::fileCreated, dir / "NEW.TXT");
        // The process dies here: nothing commits or rolls back, the journal stays.
    }
    ASSERT_TRUE(dir.HostExists("mvktd.jnl"));
    StartedRun next("");
    // The journal is looked for by the log's path, so this has to be set before
    // RecoverInterruptedRun.
    next.run.SetLogPath(dir / "mvktd.log");
    NoRollbackServices services;
    EXPECT_TRUE(next.run.RecoverInterruptedRun(services));
    EXPECT_FALSE(dir.HostExists("NEW.TXT"));
    EXPECT_FALSE(dir.HostExists("mvktd.jnl"));
    EXPECT_FALSE(next.run.RecoverInterruptedRun(services));
}

// A journal that begins with removalBegun is not rolled back. The next removal keeps its entries,
// adds its own and settles the matter at its end: when completed, the journal is cleared; when
// cancelled, it stays with 3 + 1 = 4 entries. KEEP.TXT tells whether a rollback took place, at the
// recovery or at the end.
TEST(SetupRun, AKilledRemovalsJournalIsCompletedNotRolledBack) {
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "cancelled");
        TempDir dir;
        const std::vector<JournalEntry> killedEntries = {
            {ChangeKind::removalBegun, dir / "mvktd.log", ""},
            {ChangeKind::sharedUseLowered, dir / "A.DLL", "2"},
            // An entry of a kind an install undoes: a rollback would delete the file.
            {ChangeKind::fileCreated, dir / "KEEP.TXT", ""},
        };
        {
            // The scope around this run ends without EndJournal, which stands for the kill.
            StartedRun killed("/U");
            killed.run.SetLogPath(dir / "mvktd.log");
            for (const JournalEntry& entry : killedEntries)
                killed.run.Journal().Write(entry.kind, entry.path, entry.other);
        }
        dir.WriteFile("KEEP.TXT", "not the removal's to bring back or delete");
        StartedRun next("/U");
        SetupRun& run = next.run;
        run.SetLogPath(dir / "mvktd.log");
        NoRollbackServices services;
        EXPECT_TRUE(run.RecoverInterruptedRun(services));
        EXPECT_TRUE(run.InterruptedRemoval());
        EXPECT_TRUE(dir.HostExists("KEEP.TXT"));
        // Recovery leaves the entries on disk, so another kill at this point would lose none of
        // them.
        EXPECT_EQ(ReadJournal(dir / "mvktd.jnl").size(), killedEntries.size());
        // The removal goes on with the killed one's journal.
        EXPECT_EQ(run.Journal().Entries().size(), killedEntries.size());
        run.Journal().Write(ChangeKind::sharedUseLowered, dir / "B.DLL", "1");
        if (!completed) {
            run.NoteStop(RunOutcome::cancelled);
            run.SetAborted();
        }
        // 1550 is a page of the removal order and 116 the page of an abandoned run; together with
        // the abort flag this decides between clearing the journal and keeping it.
        run.EndJournal(true, completed ? 1550 : 116, services);
        EXPECT_TRUE(dir.HostExists("KEEP.TXT"));
        EXPECT_EQ(ReadJournal(dir / "mvktd.jnl").size(), completed ? 0u : killedEntries.size() + 1);
    }
}

// A commit keeps TOOL.DLL and deletes the old file set aside; a rollback puts the old file back
// under its name. OLD.DLL and the journal are gone either way, so the content of TOOL.DLL tells
// the two apart.
TEST(SetupRun, AtItsEndACompletedRunCommitsAndAnyOtherRollsBack) {
    // A repair that left files damaged completed too: what it mended stays.
    for (int kind : {0, 1, 2}) {
        const bool completed = kind != 1;
        SCOPED_TRACE(kind == 0 ? "completed" : kind == 1 ? "cancelled" : "repair incomplete");
        TempDir dir;
        StartedRun started(kind == 2 ? "/R" : "");
        SetupRun& run = started.run;
        run.SetLogPath(dir / "mvktd.log");
        dir.WriteFile("OLD.DLL", "the replaced file, moved aside");
        dir.WriteFile("TOOL.DLL", "the new file");
        run.Journal().Write(ChangeKind::movedAside, dir / "TOOL.DLL", dir / "OLD.DLL");
        // GONE.DLL does not exist in the folder, and a rollback must get past that and still
        // restore the old file.
        run.Journal().Write(ChangeKind::filePlaced, dir / "TOOL.DLL", dir / "GONE.DLL");
        if (!completed) {
            run.NoteStop(RunOutcome::cancelled);
            run.SetAborted();
        }
        if (kind == 2) run.NoteUnrepaired(1);
        NoRollbackServices services;
        run.EndJournal(true, completed ? 115 : 116, services);
        EXPECT_EQ(dir.ReadFile("TOOL.DLL"),
                  completed ? "the new file" : "the replaced file, moved aside");
        EXPECT_FALSE(dir.HostExists("OLD.DLL"));
        EXPECT_FALSE(dir.HostExists("mvktd.jnl"));
        // The incomplete repair gives 11 and still commits: the exit code and the fate of the
        // journal are separate decisions.
        EXPECT_EQ(run.ExitCode(true, completed ? 115 : 116), kind == 0 ? 0 : kind == 1 ? 5 : 11);
    }
}

// NoteCopyEnded carries the copy's result into the run: the stop sets the abort flag and the
// reason, and the other fields feed the exit code. Two files left out together with a restart give
// 3. A media failure aborts even when the last page is 115, hence 7 and not 3; a refused diskette
// counts as cancelled, 5.
TEST(SetupRun, TheCopysResultDecidesTheOutcome) {
    struct Case {
        const char* what;
        CopyStop stop;
        int notInstalled;
        bool restart;
        int lastPage;
        int expected;
    };
    const Case cases[] = {
        {"completed", CopyStop::none, 0, false, 115, 0},
        {"files left out", CopyStop::none, 2, true, 115, 3},
        {"restart needed", CopyStop::none, 0, true, 115, 4},
        // Stopped during the last source file: the run goes on to its end page, yet is aborted.
        {"damaged media, answered Cancel", CopyStop::mediaFailure, 1, false, 115, 7},
        {"diskette missing", CopyStop::disketteMissing, 0, false, 116, 6},
        {"diskette refused", CopyStop::disketteRefused, 0, false, 116, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedRun started("");
        SetupRun& run = started.run;
        CopyResult result;
        result.stop = c.stop;
        result.filesNotInstalled = c.notInstalled;
        result.restartNeeded = c.restart;
        result.sourceFolder = "C:\\SET\\DISK03\\";
        run.NoteCopyEnded(result);
        EXPECT_EQ(run.Aborted(), c.stop != CopyStop::none);
        EXPECT_EQ(run.FilesNotInstalled(), c.notInstalled);
        EXPECT_EQ(run.ExitCode(true, c.lastPage), c.expected);
        // The search's last folder is where a later diskette is looked for.
        EXPECT_EQ(run.SourcePath().Text(), "C:\\SET\\DISK03\\");
    }
}

// Failures come in two forms. Inside the copy, a CopyFailure already says whether the media or the
// destination failed, and StopOf and StopReasonOf turn it into an outcome. Elsewhere there is an
// exception, and its class decides: the multi-file, zlib, archive and profile exceptions mean
// damaged media, while file and memory exceptions mean failed.
TEST(RunOutcome, StopReasonsOfFailures) {
    EXPECT_EQ(StopReasonOf(StopOf(CopyFailure::media)), RunOutcome::damagedMedia);
    EXPECT_EQ(StopReasonOf(StopOf(CopyFailure::destination)), RunOutcome::writeFailed);
    EXPECT_EQ(StopReasonOf(StopOf(CopyFailure::other)), RunOutcome::failed);
    EXPECT_EQ(StopReasonOf(CopyStop::cancelled), RunOutcome::cancelled);
    EXPECT_EQ(StopReasonOf(CopyStop::disketteRefused), RunOutcome::cancelled);
    EXPECT_EQ(StopReasonOf(CopyStop::disketteMissing), RunOutcome::disketteMissing);

    CMultiFileException crc(CMultiFileException::crcMismatch);
    CZLibException zlib(CZLibException::dataError);
    CArchiveException archive(CArchiveException::endOfFile);
    CInstallProfileException profile(CInstallProfileException::noDestinations);
    CFileException file(CFileException::diskFull);
    CMemoryException memory;
    EXPECT_EQ(StopReasonOf(&crc), RunOutcome::damagedMedia);
    EXPECT_EQ(StopReasonOf(&zlib), RunOutcome::damagedMedia);
    EXPECT_EQ(StopReasonOf(&archive), RunOutcome::damagedMedia);
    EXPECT_EQ(StopReasonOf(&profile), RunOutcome::damagedMedia);
    // Outside the copy a file error cannot tell the media from the destination.
    EXPECT_EQ(StopReasonOf(&file), RunOutcome::failed);
    EXPECT_EQ(StopReasonOf(&memory), RunOutcome::failed);
    // A null exception pointer still gives an outcome, the general failure.
    EXPECT_EQ(StopReasonOf(static_cast<const CException*>(nullptr)), RunOutcome::failed);
}
