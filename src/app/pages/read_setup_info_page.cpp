/*
 * Fills the run's tables one after the other from a single profile path, then logs that the
 * profile was read. The work needs no input from the user and returns the next page's id itself.
 * An exception from one load skips the later ones and the log note.
 */
#include "app/pages/read_setup_info_page.h"

#include "app/pages/page_factories.h"
#include "toolkit/win32/pump_messages.h"
#include "app/setup_run.h"
#include "engine/uninstall_log.h"
#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "resources/resource_ids.h"

const CRuntimeClass ReadSetupInfoPage::runtimeClass = {"ReadSetupInfoPage",
                                                       &InstallPage::runtimeClass};

ReadSetupInfoPage::ReadSetupInfoPage(SetupRun& run, int nextId)
    : InstallPage(run, IDD_READ_SETUP_INFO, nextId) {}

int ReadSetupInfoPage::DoWork() {
    SetupRun& run = Run();
    InstallPath profile(*run.profilePath);
    run.destinationMap->Load(profile);
    PumpMessages();
    run.fileGroupMap->Load(profile);
    PumpMessages();
    run.targetMap->Load(profile);
    PumpMessages();
    // Must come after the file groups are loaded, because it is given their map.
    run.sourceFiles->Load(profile, *run.fileGroupMap);
    PumpMessages();
    run.disketteTable->Load(profile);
    PumpMessages();
    // A removal reads the log: its items are in the group the install recorded.
    if (run.RemoveMode()) run.programGroup = ReadProgramGroup(profile, run.programGroup);
    run.LogProfileRead();
    return nextId;
}

InstallPage* CreateReadSetupInfoPage(SetupRun& run, int nextId) {
    return new ReadSetupInfoPage(run, nextId);
}
