// Against the Program Manager DDE server that Wine's desktop process provides: groups and items
// become folders and shortcut files in the user's Start Menu.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "register/program_items.h"
#include "register/program_manager.h"

namespace {

// A missing file gives an empty string, which the tests use as the sign that no shortcut was
// written. Binary mode keeps every byte, so offsets into the header stay right.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Also true for folders, which the final check on the group folder relies on.
bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The hot key field of a shortcut file (two bytes at offset 0x40 of its header).
int LinkHotKey(const std::string& bytes) {
    // The field ends at 0x40 + 2 = 0x42. A shorter file gives -1, a result that two bytes cannot
    // produce.
    if (bytes.size() < 0x42) return -1;
    // Low byte first: 1601 is 0x0641, stored as 41 06. The casts keep a byte above 0x7F from being
    // sign-extended into the upper bits.
    return static_cast<unsigned char>(bytes[0x40]) | static_cast<unsigned char>(bytes[0x41]) << 8;
}

void AddTarget(TargetMap& targets, const char* name, const char* title, const std::string& path,
               int hotKey) {
    auto target = std::make_unique<Target>();
    target->name = name;
    target->itemTitle = title;
    target->programPath = path;
    target->hotKey = static_cast<std::int16_t>(hotKey);
    targets.Add(std::move(target));
}

class ProgramManagerServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps the group and folders of parallel runs apart.
        const std::string id = std::to_string(GetCurrentProcessId());
        group_ = "Tandril Test " + id;
        // Two folders, one without and one with blanks in its name, so that both the bare and the
        // quoted form of a command line reach the server.
        plainDir_ = "C:\\TandrilTest" + id + "\\";
        blankDir_ = "C:\\Tandril Test " + id + "\\";
        char programs[MAX_PATH];
        ASSERT_EQ(S_OK, SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs));
        // The server turns a group into a folder of the same name under the user's Programs
        // folder, which lets the test check the results as files.
        groupDir_ = std::string(programs) + "\\" + group_ + "\\";

        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        for (const std::string& dir : {plainDir_, blankDir_}) {
            CreateDirectoryA(dir.c_str(), nullptr);
            // The shortcuts point at a real executable, a copy of the running test.
            ASSERT_TRUE(CopyFileA(self, (dir + "TOOL.EXE").c_str(), FALSE));
        }
    }

    // Files go first because a folder must be empty to be removed. The list also names the two
    // shortcuts that are expected not to exist, so a failing run cleans up after itself as well.
    // Results are ignored, as some of these files are normally gone already.
    void TearDown() override {
        for (const std::string& dir : {plainDir_, blankDir_}) {
            DeleteFileA((dir + "TOOL.EXE").c_str());
            RemoveDirectoryA(dir.c_str());
        }
        for (const char* item : {"Tandril Tool", "Tandril Help", "Remove Tandril", "Missing"}) {
            DeleteFileA((groupDir_ + item + ".lnk").c_str());
        }
        RemoveDirectoryA(groupDir_.c_str());
    }

    std::string group_;
    std::string plainDir_;
    std::string blankDir_;
    std::string groupDir_;
};

TEST_F(ProgramManagerServerTest, ItemsAreCreatedListedAndRemoved) {
    TargetMap targets;
    AddTarget(targets, "TOOL.EXE", "Tandril Tool", plainDir_ + "TOOL.EXE", -1);
    AddTarget(targets, "HELP.EXE", "Tandril Help", blankDir_ + "TOOL.EXE", 1601);
    AddTarget(targets, "UNINST.EXE", "Remove Tandril", plainDir_ + "TOOL.EXE", -1);
    AddTarget(targets, "MISSING.EXE", "Missing", "", -1);
    ProgramItemsRun run;
    run.targets = &targets;
    run.groupName = group_;
    run.installDirectory = plainDir_;
    EXPECT_FALSE(ProgramGroupFolderExists(group_));

    CreateProgramItems(run);
    EXPECT_TRUE(ProgramGroupFolderExists(group_));

    const std::string tool = ReadBytes(groupDir_ + "Tandril Tool.lnk");
    ASSERT_FALSE(tool.empty()) << groupDir_ << "Tandril Tool.lnk";
    EXPECT_NE(std::string::npos, tool.find(plainDir_ + "TOOL.EXE"));
    EXPECT_EQ(0, LinkHotKey(tool)) << "hot key -1 leaves the field empty";

    const std::string help = ReadBytes(groupDir_ + "Tandril Help.lnk");
    ASSERT_FALSE(help.empty()) << "the path with blanks is quoted";
    EXPECT_NE(std::string::npos, help.find(blankDir_ + "TOOL.EXE"));
    EXPECT_EQ(1601, LinkHotKey(help));

    EXPECT_FALSE(FileExists(groupDir_ + "Remove Tandril.lnk"));
    EXPECT_FALSE(FileExists(groupDir_ + "Missing.lnk"));
    // Where a rollback finds an item it replaced, as the shell names it.
    EXPECT_EQ(ItemShortcutPath(group_, "Tandril Tool"), groupDir_ + "Tandril Tool.lnk");
    EXPECT_EQ(ItemShortcutPath(group_, "..\\Tandril Tool"), "");
    EXPECT_FALSE(ProgramGroupFolderExists("..\\Programs")) << "a name that leaves the folder";

    {
        ProgramManager programManager;
        std::vector<std::string> groups = programManager.GetGroupNames();
        EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), group_));
        // The conversation still answers commands correctly after the requests.
        EXPECT_TRUE(programManager.CreateGroup(group_, nullptr));
        EXPECT_FALSE(programManager.DeleteItem("No Such Item"));
        EXPECT_TRUE(programManager.ReplaceItem("Tandril Tool"));
        EXPECT_FALSE(FileExists(groupDir_ + "Tandril Tool.lnk"));
        EXPECT_TRUE(programManager.AddItem(plainDir_ + "TOOL.EXE", "Tandril Tool", nullptr, 0, -1,
                                           -1, nullptr, -1, 0));
        EXPECT_TRUE(FileExists(groupDir_ + "Tandril Tool.lnk"));
    }

    {
        HWND listBox = CreateWindowA("LISTBOX", "", 0, 0, 0, 100, 100, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, listBox);
        ProgramManager programManager;
        EXPECT_TRUE(programManager.GetGroups(listBox));
        EXPECT_NE(LB_ERR, SendMessageA(listBox, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(group_.c_str())));
        DestroyWindow(listBox);
    }

    RemoveProgramItems(run);
    EXPECT_FALSE(FileExists(groupDir_ + "Tandril Tool.lnk"));
    EXPECT_FALSE(FileExists(groupDir_ + "Tandril Help.lnk"));
    EXPECT_TRUE(FileExists(groupDir_)) << "the group stays";
}

// A group of the common Start Menu is there for every user.
TEST_F(ProgramManagerServerTest, AGroupOfTheCommonStartMenuIsThere) {
    char common[MAX_PATH];
    ASSERT_EQ(S_OK, SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, common));
    const std::string folder = std::string(common) + "\\" + group_;
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_TRUE(ProgramGroupFolderExists(group_));
    RemoveDirectoryA(folder.c_str());
    EXPECT_FALSE(ProgramGroupFolderExists(group_));
}

}  // namespace
