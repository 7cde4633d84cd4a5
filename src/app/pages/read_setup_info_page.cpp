#include "app/pages/read_setup_info_page.h"

#include "app/pages/page_factories.h"
#include "toolkit/win32/pump_messages.h"
#include "app/win32/setup_app.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "resources/resource_ids.h"

const CRuntimeClass ReadSetupInfoPage::runtimeClass = {"ReadSetupInfoPage",
                                                       &InstallPage::runtimeClass};

ReadSetupInfoPage::ReadSetupInfoPage(int nextId) : InstallPage(IDD_READ_SETUP_INFO, nextId) {}

int ReadSetupInfoPage::DoWork() {
    SetupApp* app = TheSetupApp();
    InstallPath profile(*app->profilePath);
    app->destinationMap->Load(profile);
    PumpMessages();
    app->fileGroupMap->Load(profile);
    PumpMessages();
    app->targetMap->Load(profile);
    PumpMessages();
    app->sourceFiles->Load(profile, *app->fileGroupMap);
    PumpMessages();
    app->disketteTable->Load(profile);
    PumpMessages();
    return nextId;
}

InstallPage* CreateReadSetupInfoPage(int nextId) {
    return new ReadSetupInfoPage(nextId);
}
