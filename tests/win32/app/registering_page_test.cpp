// The registering page and the program-item inputs, taken from the run.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "app/pages/page_factories.h"
#include "app/setup_run.h"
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
