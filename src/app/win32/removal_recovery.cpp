#include "app/win32/removal_recovery.h"

#include <memory>
#include <utility>

#include "app/setup_run.h"
#include "engine/uninstall_log.h"
#include "errors/setup_exceptions.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/profile_section.h"
#include "profile/target_map.h"
#include "register/program_items.h"
#include "register/registration.h"
#include "register/shared_dll_count.h"
#include "remove/file_removal.h"
#include "toolkit/exceptions.h"
#include "toolkit/run_log.h"

namespace {

// Nobody watches: no window yet, no Cancel.
class RecoveryActions : public RemovalActions {
  public:
    explicit RecoveryActions(ProgramItemsRun items) : items_(std::move(items)) {}

    void ShowRemovalProgress(const InstallPath&) override {}
    unsigned long SharedCount(const InstallPath& path) override {
        return SharedUseCount(path.Text());
    }
    void DecrementSharedCount(const InstallPath& path) override {
        SharedDllCount count(path.Text());
        count.Decrement();
    }
    void RemoveProgramItems() override { ::RemoveProgramItems(items_); }

  private:
    ProgramItemsRun items_;
};

}  // namespace

void CompleteInterruptedRemoval(SetupRun& run) {
    RunLog& log = run.Log();
    try {
        std::unique_ptr<ProfileText> text = ProfileText::Read(run.LogPath());
        ProfileSource uninstallLog(*text);
        DestinationMap destinations;
        FileGroupMap groups;
        TargetMap targets;
        destinations.Load(uninstallLog);
        groups.Load(uninstallLog);
        RequireGroups(groups);
        targets.Load(uninstallLog);
        ProgramItemsRun items;
        items.targets = &targets;
        items.groupName = ReadProgramGroup(uninstallLog, run.ProgramGroup());
        if (const Destination* main = destinations.Lookup(0))
            items.installDirectory = main->GetPath();
        items.log = &log;
        const InstallPath installDirectory = items.installDirectory;

        RecoveryActions actions(std::move(items));
        RemovalJournal journal(run.Journal());
        journal.Begin(run.LogPath().Text());
        FileRemoval removal(destinations, actions, log);
        removal.SetJournal(&journal);
        removal.RemoveLoggedFiles(groups, uninstallLog);
        removal.RemoveDirectories();
        if (removal.NeedsRestart()) run.NoteRestartNeeded();
        InstallPath program = installDirectory;
        program.SetFileName(run.ProductExe());
        UnregisterAppPath(program, log);
        UnregisterUninstallEntry(run.DisplayName(), log);
        log.Note("recovery: the removal that did not end is complete");
    } catch (CException* e) {
        log.Line(
            ErrorReportLine(0, "recovery: the removal that did not end cannot be completed:", e));
        e->Delete();
    }
    run.EndInterruptedRemoval();
}
