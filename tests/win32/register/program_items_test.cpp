// The command sequences of the program-item procedures, recorded without a server, and the
// connection policy when no server answers.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "register/program_items.h"
#include "register/program_manager.h"

namespace {

// A service name that no server is expected to answer to, so connection attempts fail and the
// start function comes into play.
constexpr char kNoServer[] = "TandrilNoSuchServer";

int starts = 0;
// Takes the place of launching the Program Manager: it counts the request, starts nothing and
// returns false.
bool CountStart() {
    ++starts;
    return false;
}

// Records the commands instead of sending them; CreateGroup is refused when `groupAccepted` is off.
class RecordingProgramManager : public ProgramManager {
  public:
    RecordingProgramManager() : ProgramManager(kNoServer, CountStart) {}
    std::vector<std::string> commands;
    bool groupAccepted = true;

  protected:
    // Records before deciding the result, so a refused CreateGroup still shows up in the list.
    // With position 0, rfind can match at the very start only, which makes it a prefix test.
    bool SendCommand(const std::string& command) override {
        commands.push_back(command);
        return groupAccepted || command.rfind("[CreateGroup", 0) != 0;
    }
};

// An empty programPath marks a target that was not installed, and hotKey -1 means none. The
// finished target is moved into the map, which owns it from then on.
void AddTarget(TargetMap& targets, const char* name, const char* title, const char* programPath,
               const char* arguments = "", const char* iconFile = "", int iconIndex = 0,
               int hotKey = -1, int minimized = 0) {
    auto target = std::make_unique<Target>();
    target->name = name;
    target->itemTitle = title;
    target->programPath = programPath;
    target->arguments = arguments;
    target->iconFile = iconFile;
    target->iconIndex = static_cast<std::int16_t>(iconIndex);
    target->hotKey = static_cast<std::int16_t>(hotKey);
    target->minimized = minimized;
    targets.Add(std::move(target));
}

int pumped = 0;
void CountPump() {
    ++pumped;
}

// The five targets each take a different way through the procedures: a path that needs quotes, an
// empty path, a "Remove" title, a title that cannot be sent bare, and one with icon, hot key and
// minimized flag set.
class ProgramItemsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AddTarget(targets_, "H.EXE", "Readme", "C:\\Program Files\\X\\H.EXE", "/s");
        AddTarget(targets_, "MISSING.EXE", "Missing", "");
        AddTarget(targets_, "UNINST.EXE", "Remove Tandril", "C:\\APPS\\TOOL\\UNINST.EXE");
        AddTarget(targets_, "OLD.EXE", "Tool (x86)", "C:\\APPS\\TOOL\\OLD.EXE");
        AddTarget(targets_, "MVKTD.EXE", "Tandril", "C:\\APPS\\TOOL\\MVKTD.EXE", "", "TOOL.ICO", 1,
                  0, 1);
        // The run holds a pointer to the fixture's map, so the map has to live as long as the run
        // is used.
        run_.targets = &targets_;
        run_.groupName = "Morvek Quillon";
        run_.installDirectory = "C:\\APPS\\TOOL\\";
        run_.pump = CountPump;
        // The counters are globals and would carry over from the previous test.
        starts = 0;
        pumped = 0;
    }

    TargetMap targets_;
    ProgramItemsRun run_;
};

TEST_F(ProgramItemsTest, CreateSendsTheGroupThenReplaceAndAddPerInstalledTarget) {
    RecordingProgramManager programManager;
    CreateProgramItems(programManager, run_);
    // Commands follow the order in which the targets were added. MISSING.EXE is skipped for its
    // empty path, and OLD.EXE leaves no trace because "Tool (x86)" cannot stand in a bare title
    // field. The relative TOOL.ICO is joined to the install directory.
    const std::vector<std::string> expected = {
        "[CreateGroup (\"Morvek Quillon\")]",
        "[ReplaceItem (Readme)]",
        "[AddItem (\"C:\\Program Files\\X\\H.EXE\" /s,\"Readme\",,0,-1,-1,,,0)]",
        "[ReplaceItem (Remove Tandril)]",  // not added on this system
        "[ReplaceItem (Tandril)]",
        "[AddItem (C:\\APPS\\TOOL\\MVKTD.EXE ,\"Tandril\",C:\\APPS\\TOOL\\TOOL.ICO,1,-1,-1,,0,1)]",
    };
    EXPECT_EQ(expected, programManager.commands);
    // Readme, Remove Tandril and Tandril count, the second with its ReplaceItem alone; the two
    // skipped targets do not.
    EXPECT_EQ(3, pumped) << "once per target that was sent";
}

TEST_F(ProgramItemsTest, RemoveSendsTheGroupThenDeletePerInstalledTarget) {
    RecordingProgramManager programManager;
    RemoveProgramItems(programManager, run_);
    // CreateGroup comes first here too, because DeleteItem names no group and acts on the current
    // one. Remove Tandril is deleted without the system check that decides about adding it.
    const std::vector<std::string> expected = {
        "[CreateGroup (\"Morvek Quillon\")]",
        "[DeleteItem (Readme)]",
        "[DeleteItem (Remove Tandril)]",
        "[DeleteItem (Tandril)]",
    };
    EXPECT_EQ(expected, programManager.commands);
}

TEST_F(ProgramItemsTest, NoItemCommandWhenTheGroupCannotBeMadeCurrent) {
    // Both procedures are overloaded, with another form that takes just the run, so the casts
    // select the one that accepts the recording manager.
    for (auto procedure :
         {static_cast<void (*)(ProgramManager&, const ProgramItemsRun&)>(CreateProgramItems),
          static_cast<void (*)(ProgramManager&, const ProgramItemsRun&)>(RemoveProgramItems)}) {
        RecordingProgramManager programManager;
        programManager.groupAccepted = false;
        procedure(programManager, run_);
        // The refused group command is the one entry: going on would change items in whichever
        // group happened to be current.
        EXPECT_EQ(std::vector<std::string>{"[CreateGroup (\"Morvek Quillon\")]"},
                  programManager.commands);
    }
    // Here the command text itself cannot be built, so not even CreateGroup reaches SendCommand.
    run_.groupName = "Say \"hi\"";
    RecordingProgramManager programManager;
    CreateProgramItems(programManager, run_);
    EXPECT_TRUE(programManager.commands.empty()) << "a group name that cannot be sent";
}

TEST_F(ProgramItemsTest, WithNoServerTheProgramManagerIsStartedOncePerConnectionAttempt) {
    ProgramManager programManager(kNoServer, CountStart);
    // The argument decides whether a failed connection may start the Program Manager: true raises
    // the count to 1, false leaves it there.
    EXPECT_FALSE(programManager.EnsureConnected(true));
    EXPECT_EQ(1, starts);
    EXPECT_FALSE(programManager.EnsureConnected(false));
    EXPECT_EQ(1, starts);
    // CreateGroup makes its own attempt with starting allowed, which brings the count to 2.
    EXPECT_FALSE(programManager.CreateGroup("Morvek Quillon", nullptr));
    EXPECT_EQ(2, starts);
    // Without a conversation the item commands fail and the group list is empty, while Disconnect
    // succeeds because there is nothing to end.
    EXPECT_FALSE(programManager.ReplaceItem("Readme"));
    EXPECT_FALSE(programManager.DeleteItem("Readme"));
    EXPECT_FALSE(programManager.AddItem("C:\\T\\A.EXE ", "A", "", 0, -1, -1, nullptr, -1, 0));
    EXPECT_TRUE(programManager.GetGroupNames().empty());
    EXPECT_TRUE(programManager.Disconnect());
    EXPECT_FALSE(programManager.IsConnected());

    starts = 0;
    ProgramManager procedureManager(kNoServer, CountStart);
    CreateProgramItems(procedureManager, run_);
    EXPECT_EQ(2, starts) << "the procedure's own attempt and the one of CreateGroup";
    EXPECT_EQ(0, pumped);
}

TEST(ProgramManagerStartTest, ProgramManagerIsStartedFromTheSystemFolders) {
    char windows[MAX_PATH];
    char system[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    GetSystemDirectoryA(system, sizeof system);
    const std::string inWindows = std::string(windows) + "\\progman.exe";
    const std::string inSystem = std::string(system) + "\\progman.exe";
    // The Windows folder takes precedence. If it has no copy, the system folder's path is
    // expected, whether or not a file exists there.
    const bool windowsHasOne = GetFileAttributesA(inWindows.c_str()) != INVALID_FILE_ATTRIBUTES;

    // A progman.exe in the current folder is never the one taken.
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string folder =
        std::string(temp) + "tandril-cwd-" + std::to_string(GetCurrentProcessId());
    const std::string planted = folder + "\\progman.exe";
    CreateDirectoryA(folder.c_str(), nullptr);
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    // The running test serves as a real executable under the planted name. The assertion stands
    // before the change of folder, so a failed copy cannot leave the process in the temporary one.
    ASSERT_TRUE(CopyFileA(self, planted.c_str(), FALSE));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(folder.c_str());
    const std::string path = ProgramManager::ProgramPath();
    // Has to precede the removal, since Windows does not remove a folder that is a process's
    // current one.
    SetCurrentDirectoryA(previous);
    DeleteFileA(planted.c_str());
    RemoveDirectoryA(folder.c_str());

    // Compared without case, as Windows treats paths.
    EXPECT_EQ(0, lstrcmpiA((windowsHasOne ? inWindows : inSystem).c_str(), path.c_str())) << path;
}

}  // namespace
