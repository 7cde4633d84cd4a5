#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "register/registration.h"
#include "registry_test_support.h"
#include "resources/string_table.h"

using namespace registry_test;

namespace {

class RegistrationTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoveProductKeys(); }
    // Clearing again at the end keeps test entries from staying behind on the machine, also after
    // a failed assertion.
    void TearDown() override { RemoveProductKeys(); }

    static void Register(const char* directory, const char* setupFileName) {
        RegisterProduct(directory, setupFileName, LoadResourceString(IDS_PRODUCT_EXE),
                        LoadResourceString(IDS_DISPLAY_NAME));
    }
};

// An empty value name reads the key's default value, where App Paths holds the full path of the
// executable.
std::string Machine(const std::string& key, const char* value) {
    return ReadString(HKEY_LOCAL_MACHINE, key, value);
}

TEST_F(RegistrationTest, WritesTheThreeEntriesAndRemovalLeavesTheRoot) {
    ProductFiles product("C:\\APPS\\TOOL\\", {"mvktd.exe", "SETUP.EXE"});
    Register("C:\\APPS\\TOOL\\", "SETUP.EXE");

    EXPECT_EQ("C:\\APPS\\TOOL\\mvktd.exe", Machine(kAppPath, ""));
    EXPECT_EQ("C:\\APPS\\TOOL", Machine(kAppPath, "Path"));
    EXPECT_EQ("C:\\APPS\\TOOL\\SETUP.EXE /U", Machine(kUninstall, "UninstallString"));
    EXPECT_EQ("MVK Tandril", Machine(kUninstall, "DisplayName"));
    EXPECT_EQ("C:\\APPS\\TOOL", Machine("SOFTWARE\\Morvek\\Velumin", "Root"));

    UnregisterAppPath("C:\\APPS\\TOOL\\mvktd.exe");
    UnregisterUninstallEntry(LoadResourceString(IDS_DISPLAY_NAME));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kAppPath));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstall));
    EXPECT_EQ("C:\\APPS\\TOOL", Machine("SOFTWARE\\Morvek\\Velumin", "Root"));
}

TEST_F(RegistrationTest, EntriesOnlyForFilesThatAreThere) {
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        bool appPath;
        bool uninstall;
    };
    const Case cases[] = {
        {"neither", {}, false, false},
        {"the executable", {"mvktd.exe"}, true, false},
        {"the setup program", {"setup.exe"}, false, true},  // names compare as the system does
        {"both", {"MVKTD.EXE", "SETUP.EXE"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture clears the keys once per test, not per row; without this call a key from one
        // row would pass for a result of the next.
        RemoveProductKeys();
        ProductFiles product("C:\\APPS\\TOOL\\", c.installed);
        Register("C:\\APPS\\TOOL\\", "SETUP.EXE");
        EXPECT_EQ(c.appPath, KeyExists(HKEY_LOCAL_MACHINE, kAppPath));
        EXPECT_EQ(c.uninstall, KeyExists(HKEY_LOCAL_MACHINE, kUninstall));
        // Expected in every row, even with no file installed.
        EXPECT_EQ("C:\\APPS\\TOOL", Machine("SOFTWARE\\Morvek\\Velumin", "Root"));
    }
}

TEST_F(RegistrationTest, DisplayNameOfAnotherTypeIsReplaced) {
    const DWORD number = 3;
    // A number is planted where text belongs, so the call has to change the type of the value and
    // not just its data.
    WriteValue(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName", REG_DWORD, &number, sizeof number);
    RegisterUninstallEntry("C:\\T\\SETUP.EXE /U", "MVK Tandril", "MVK Tandril");

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName", &type, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // 11 characters and the terminating zero make 12 bytes.
    EXPECT_EQ(std::string("MVK Tandril", 12), bytes);
    EXPECT_EQ("C:\\T\\SETUP.EXE /U", Machine(kUninstall, "UninstallString"));
}

TEST_F(RegistrationTest, SetupPathWithABlankIsQuotedInTheUninstallCommand) {
    ProductFiles product("C:\\Program Files\\Tool\\", {"mvktd.exe", "SETUP.EXE"});
    Register("C:\\Program Files\\Tool\\", "SETUP.EXE");
    // Quotes belong to the uninstall string alone, because it is a command line with an argument.
    // The values below are plain paths and keep their blanks unquoted.
    EXPECT_EQ("\"C:\\Program Files\\Tool\\SETUP.EXE\" /U", Machine(kUninstall, "UninstallString"));
    EXPECT_EQ("C:\\Program Files\\Tool\\mvktd.exe", Machine(kAppPath, ""));
    EXPECT_EQ("C:\\Program Files\\Tool", Machine(kAppPath, "Path"));
    EXPECT_EQ("C:\\Program Files\\Tool", Machine("SOFTWARE\\Morvek\\Velumin", "Root"));
}

TEST_F(RegistrationTest, LongDirectoryKeepsItsRootWhole) {
    // 258 characters: the root text (257) does not fit a 256-byte buffer, and neither the product
    // executable nor the setup program fits beside the directory in a path.
    std::string directory = "C:\\";
    // Stops at 257 characters, and the backslash added after it makes 258.
    while (directory.size() < 257)
        directory += "D";
    directory += "\\";
    ASSERT_EQ(258u, directory.size());
    // Read before registering: if the file name were lost, App Paths plus an empty name would be
    // the App Paths key itself, and its default value would be overwritten.
    const std::string appPathsDefault = Machine(kAppPathsKey, "");

    // Either file name adds 9 characters: 258 + 9 = 267, more than the 260 of MAX_PATH.
    Register(directory.c_str(), "SETUP.EXE");

    EXPECT_EQ(directory.substr(0, 257), Machine("SOFTWARE\\Morvek\\Velumin", "Root"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kAppPath));
    EXPECT_EQ(appPathsDefault, Machine(kAppPathsKey, "")) << "App Paths itself untouched";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstall));
}

TEST(RegistrationTextTest, UninstallCommandAndRootText) {
    EXPECT_EQ("C:\\APPS\\TOOL\\SETUP.EXE /U",
              MakeUninstallCommand("C:\\APPS\\TOOL\\", "SETUP.EXE"));
    // A tab calls for quotes just as a space does.
    EXPECT_EQ("\"C:\\MY\tAPPS\\SETUP.EXE\" /U",
              MakeUninstallCommand("C:\\MY\tAPPS\\", "SETUP.EXE"));
    EXPECT_EQ("C:\\APPS\\TOOL", MakeInstallRootText("C:\\APPS\\TOOL\\"));
    // A drive root loses its backslash like other directories, and empty input has nothing to
    // strip.
    EXPECT_EQ("C:", MakeInstallRootText("C:\\"));
    EXPECT_EQ("", MakeInstallRootText(""));
}

}  // namespace

TEST_F(RegistrationTest, TheUninstallEntryTellsWhatTheListOfInstalledProgramsShows) {
    struct Case {
        const char* what;
        std::vector<std::string> installed;
        const char* version;
        std::uint32_t sizeKiB;
        bool program;  // DisplayIcon and DisplayVersion, which point at the program
    };
    const Case cases[] = {
        {"everything", {"mvktd.exe", "SETUP.EXE"}, "4.1.0.7", 123, true},
        {"no program", {"SETUP.EXE"}, "4.1.0.7", 123, false},
        {"no version, no size", {"mvktd.exe", "SETUP.EXE"}, "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveProductKeys();
        ProductFiles product("C:\\APPS\\TOOL\\", c.installed);
        UninstallEntryDetails details;
        details.displayVersion = c.version;
        details.sizeKiB = c.sizeKiB;
        details.installDate = MakeInstallDate(2027, 1, 9);
        RegisterProduct("C:\\APPS\\TOOL\\", "SETUP.EXE", LoadResourceString(21),
                        LoadResourceString(22), details);
        EXPECT_EQ("C:\\APPS\\TOOL\\SETUP.EXE /U /Q", Machine(kUninstall, "QuietUninstallString"));
        EXPECT_EQ("Morvek", Machine(kUninstall, "Publisher"));
        EXPECT_EQ("C:\\APPS\\TOOL", Machine(kUninstall, "InstallLocation"));
        EXPECT_EQ("20270109", Machine(kUninstall, "InstallDate"));
        EXPECT_EQ(c.program ? "C:\\APPS\\TOOL\\mvktd.exe" : "", Machine(kUninstall, "DisplayIcon"));
        EXPECT_EQ(c.program ? c.version : "", Machine(kUninstall, "DisplayVersion"));
        const struct {
            const char* name;
            bool there;
            DWORD value;
        } numbers[] = {{"EstimatedSize", c.sizeKiB != 0, c.sizeKiB},
                       {"NoModify", true, 1},
                       {"NoRepair", false, 0}};
        for (const auto& number : numbers) {
            DWORD type = 0;
            std::string bytes;
            ASSERT_EQ(number.there,
                      ReadValue(HKEY_LOCAL_MACHINE, kUninstall, number.name, &type, &bytes))
                << number.name;
            if (!number.there) continue;
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type) << number.name;
            ASSERT_EQ(4u, bytes.size()) << number.name;
            DWORD value = 0;
            std::memcpy(&value, bytes.data(), 4);
            EXPECT_EQ(number.value, value) << number.name;
        }
        UnregisterUninstallEntry(LoadResourceString(22));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstall));
    }
}
