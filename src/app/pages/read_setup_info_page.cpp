#include "app/pages/read_setup_info_page.h"

#include "app/pages/page_factories.h"
#include "toolkit/win32/pump_messages.h"
#include "app/setup_run.h"
#include "engine/uninstall_log.h"
#include "os/os.h"
#include "errors/setup_exceptions.h"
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
    ProfileSource profile = run.ProfileToRead();
    run.Destinations().Load(profile);
    PumpMessages();
    run.Groups().Load(profile);
    // Without a group nothing would be installed or removed, and the run would report success.
    RequireGroups(run.Groups());
    PumpMessages();
    run.Targets().Load(profile);
    PumpMessages();
    // The log's group sections hold installed-file records, not source files: a removal and a
    // verify read them themselves.
    if (!run.RemoveMode() && !run.VerifyMode() && !run.RepairMode())
        run.SourceFiles().Load(profile, run.Groups());
    PumpMessages();
    // A repair asks for the diskettes of the set it reads from: their labels are in its profile,
    // when there is one.
    if (run.RepairMode() && os::FileExists(run.SourceProfilePath().c_str()))
        run.Diskettes().Load(ProfileSource(InstallPath(run.SourceProfilePath().c_str())));
    else
        run.Diskettes().Load(profile);
    PumpMessages();
    // A removal reads the log: its items are in the group the install recorded, and a repair
    // writes missing ones there again.
    if (run.RemoveMode() || run.RepairMode()) {
        run.ReadProgramGroupFrom(profile);
        // A group whose name climbs out of the shell's folder of programs: the log is damaged.
        if (!IsUsableItemName(run.ProgramGroup()))
            throw new CInstallProfileException(CInstallProfileException::badName,
                                               "[program group] " + run.ProgramGroup());
    }
    run.LogProfileRead();
    return nextId;
}

InstallPage* CreateReadSetupInfoPage(SetupRun& run, int nextId) {
    return new ReadSetupInfoPage(run, nextId);
}
