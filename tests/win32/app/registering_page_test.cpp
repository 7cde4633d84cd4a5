// The registering page and the program-item inputs, taken from the application object.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "app/pages/page_factories.h"
#include "app/win32/setup_app.h"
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
    SetupApp app;
    app.CreateRunState();
    app.destinationMap->SetPath(0, "C:\\APPS\\TOOL\\");

    std::unique_ptr<InstallPage> page(CreateRegisteringPage(115));
    ASSERT_TRUE(page->IsKindOf(RuntimeClassOf<RegisteringPage>()));
    EXPECT_EQ(1549, page->pageId);
    EXPECT_EQ(115, page->DoWork());

    EXPECT_EQ("C:\\APPS\\TOOL\\mvktd.exe", ReadString(HKEY_LOCAL_MACHINE, kAppPath, ""));
    EXPECT_EQ("C:\\APPS\\TOOL\\app_registering_page_test.exe /U",
              ReadString(HKEY_LOCAL_MACHINE, kUninstall, "UninstallString"));
    EXPECT_EQ("MVK Tandril", ReadString(HKEY_LOCAL_MACHINE, kUninstall, "DisplayName"));
    EXPECT_EQ("C:\\APPS\\TOOL",
              ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvek\\Velumin", "Root"));
    RemoveProductKeys();
}

TEST(SetupProgramItemsTest, InputsComeFromTheApplicationObject) {
    SetupApp app;
    app.CreateRunState();
    app.destinationMap->SetPath(0, "C:\\APPS\\TOOL\\");
    ProgramItemsRun run = ProgramItemsOfSetup();
    EXPECT_EQ(app.targetMap.get(), run.targets);
    EXPECT_EQ("Morvek Quillon", run.groupName);
    EXPECT_EQ("C:\\APPS\\TOOL\\", run.installDirectory.Text());
    EXPECT_EQ(nullptr, run.mainWindow);
    EXPECT_NE(nullptr, run.pump);
}

}  // namespace
