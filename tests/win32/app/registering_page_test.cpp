// The registering page and the program-item inputs, taken from the run.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
#include "app/win32/system_services.h"
#include "engine/install_journal.h"
#include "engine/rollback.h"
#include "app/win32/install_page.h"
#include "paths/disk_actions.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/target_map.h"
#include "app/pages/registering_page.h"
#include "register/registration.h"
#include "app/pages/setup_program_items.h"
#include "registry_test_support.h"

using namespace registry_test;

namespace {

TEST(RegisteringPageTest, WorkRegistersDestinationZeroAndGoesOn) {
    RemoveProductKeys();
    SetupRun run;
    run.CreateRunState();
    run.Destinations().SetPath(0, "C:\\APPS\\TOOL\\");
    // The entries point at the product's executable and at the running setup program (this test).
    InstallPath program;
    disk::SetToModuleFile(program);
    ProductFiles product("C:\\APPS\\TOOL\\", {"mvktd.exe", program.GetFileName()});

    std::unique_ptr<InstallPage> page(CreateRegisteringPage(run, 115));
    ASSERT_TRUE(page->IsKindOf(RuntimeClassOf<RegisteringPage>()));
    EXPECT_EQ(1549, page->pageId);
    EXPECT_EQ(115, page->DoWork());

    EXPECT_EQ("C:\\APPS\\TOOL\\mvktd.exe", ReadString(HKEY_LOCAL_MACHINE, kAppPath, ""));
    EXPECT_EQ("C:\\APPS\\TOOL\\" + program.GetFileName() + " /U",
              ReadString(HKEY_LOCAL_MACHINE, kUninstall, "UninstallString"));
    EXPECT_EQ("MVK Tandril", ReadString(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName"));
    EXPECT_EQ("C:\\APPS\\TOOL",
              ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvek\\Velumin", "Root"));
    RemoveProductKeys();
}

// Every value of the product's keys, by key and name, as type and bytes; "(none)" for a key that
// is not there.
std::map<std::string, std::string> ProductRegistry() {
    std::map<std::string, std::string> values;
    for (const std::string& keyPath : {kAppPath, kUninstall, std::string("SOFTWARE\\Morvek"),
                                       std::string("SOFTWARE\\Morvek\\Velumin")}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS) {
            values[keyPath] = "(none)";
            continue;
        }
        values[keyPath] = "(key)";
        for (DWORD index = 0;; ++index) {
            char name[256];
            BYTE data[1024];
            DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
            if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &dataSize) !=
                ERROR_SUCCESS)
                break;
            values[keyPath + "/" + name] =
                std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), dataSize);
        }
        RegCloseKey(key);
    }
    return values;
}

class RecordingLog : public RunLog {
  public:
    void Line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// The registration with the run's journal, then the rollback a failed or killed run makes from
// the journal on disk: the product's keys end as they were, old values with their old type and
// bytes, new values and keys gone.
TEST(RegisteringPageTest, ARolledBackRegistrationLeavesTheRegistryAsItWas) {
    const DWORD oldNumber = 7;
    const std::string oldPath = "D:\\OLD";
    const std::string oldRoot = "%OLDROOT%";
    struct Case {
        const char* what;
        bool keysThere;
    };
    for (const Case& c : {Case{"no entries before", false}, Case{"older entries", true}}) {
        SCOPED_TRACE(c.what);
        RemoveProductKeys();
        if (c.keysThere) {
            WriteValue(HKEY_LOCAL_MACHINE, kAppPath, "Path", REG_SZ, oldPath.c_str(),
                       static_cast<DWORD>(oldPath.size() + 1));
            WriteValue(HKEY_LOCAL_MACHINE, kAppPath, "Other", REG_SZ, "kept", 5);
            WriteValue(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName", REG_DWORD, &oldNumber,
                       sizeof oldNumber);
            WriteValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvek\\Velumin", "Root", REG_EXPAND_SZ,
                       oldRoot.c_str(), static_cast<DWORD>(oldRoot.size() + 1));
        }
        const std::map<std::string, std::string> before = ProductRegistry();

        char temp[MAX_PATH];
        ASSERT_NE(0u, GetTempPathA(sizeof temp, temp));
        SetupRun run;
        run.CreateRunState();
        run.SetLogPath(std::string(temp) + "mvktd.log");
        run.Destinations().SetPath(0, "C:\\APPS\\TOOL\\");
        InstallPath program;
        disk::SetToModuleFile(program);
        ProductFiles product("C:\\APPS\\TOOL\\", {"mvktd.exe", program.GetFileName()});
        std::unique_ptr<InstallPage> page(CreateRegisteringPage(run, 115));
        EXPECT_EQ(115, page->DoWork());
        ASSERT_EQ("C:\\APPS\\TOOL",
                  ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvek\\Velumin", "Root"));
        ASSERT_NE(before, ProductRegistry());

        // A recovery reads the journal from the disk: it holds every change, before it was made.
        const std::vector<JournalEntry> entries = ReadJournal(run.Journal().Path());
        ASSERT_EQ(run.Journal().Entries().size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(JournalLine(run.Journal().Entries()[i]), JournalLine(entries[i]));
        SystemRollbackServices undo;
        RecordingLog log;
        RollbackResult undone = RollBack(entries, undo, log);
        run.Journal().Discard();

        EXPECT_EQ(before, ProductRegistry());
        EXPECT_EQ(0, undone.failed);
        EXPECT_EQ(entries.size(), static_cast<std::size_t>(undone.undone));
        ASSERT_EQ(entries.size(), log.lines.size());
        for (const std::string& line : log.lines)
            EXPECT_EQ(0u, line.rfind("rollback: registry HKLM\\", 0)) << line;
        // The last undo is the first change: the App Paths entry's default value, which no run
        // before had written, or the App Paths key the run made.
        const std::string appPaths = "rollback: registry HKLM\\" + std::string(kAppPathsKey);
        EXPECT_EQ(0u, log.lines.back().rfind(appPaths.substr(0, appPaths.size() - 1), 0));
        EXPECT_EQ(c.keysThere ? ": (default) deleted" : " deleted",
                  log.lines.back().substr(log.lines.back().rfind(c.keysThere ? ':' : ' ')));
    }
    RemoveProductKeys();
}

TEST(SetupProgramItemsTest, InputsComeFromTheRunForInstallAndRemovalAlike) {
    SetupRun run;
    run.CreateRunState();
    run.SetProgramGroup("Tools");
    run.Destinations().SetPath(0, "C:\\APPS\\TOOL\\");
    ProgramItemsRun items = ProgramItemsOfSetup(run);
    EXPECT_EQ(&run.Targets(), items.targets);
    EXPECT_EQ("Tools", items.groupName);
    EXPECT_EQ("C:\\APPS\\TOOL\\", items.installDirectory.Text());
    EXPECT_EQ(nullptr, items.mainWindow);
    EXPECT_NE(nullptr, items.pump);

    // An uninstall log without destination 0: the items are still named, from an empty folder.
    SetupRun removal;
    removal.CreateRunState();
    EXPECT_EQ("", ProgramItemsOfSetup(removal).installDirectory.Text());
}

}  // namespace
