#include "app/pages/setup_program_items.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/setup_run.h"
#include "engine/install_journal.h"
#include "engine/journaled_services.h"
#include "os/os.h"
#include "paths/disk_actions.h"
#include "profile/target_map.h"
#include "register/program_manager.h"
#include "toolkit/win32/pump_messages.h"
#include "toolkit/win32/win_app.h"
#include "toolkit/win32/wnd.h"

namespace {

bool SameGroupName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// An item of the same title that the run replaces, where the shell keeps it as a shortcut file:
// moved aside into the Windows directory, journaled first, so that a rollback puts it back as it
// was (its command line, icon, working folder, hot key) and a commit deletes it. Where the Program
// Manager keeps no files, the item cannot be read back, and a rollback only deletes the new one.
void MoveReplacedItemAside(JournalWriter& journal, const std::string& group,
                           const std::string& title, const InstallPath& logPath) {
    const std::string shortcut = ItemShortcutPath(group, title);
    if (shortcut.empty() || !os::FileExists(shortcut.c_str())) return;
    InstallPath aside = logPath;
    if (!aside.SetFileName("ITEM.LNK") ||
        !disk::MakeRandomName(aside, true, JournaledServices::kAsideNameTries))
        return;
    journal.Write(ChangeKind::movedAside, shortcut, aside.Text());
    os::RenameFile(shortcut.c_str(), aside.Text().c_str());
}

// The items CreateProgramItems will make, into the run's journal (see
// JournalAndCreateProgramItems).
void JournalProgramItems(SetupRun& run, ProgramManager& programManager) {
    JournalWriter& journal = run.Journal();
    const std::string& group = run.ProgramGroup();
    // A group the shell keeps as a folder is there: no need to ask the server for its list (each
    // request is followed by a new conversation).
    if (!ProgramGroupFolderExists(group)) {
        std::vector<std::string> groups;
        if (programManager.EnsureConnected(true)) groups = programManager.GetGroupNames();
        bool known = std::any_of(groups.begin(), groups.end(), [&](const std::string& name) {
            return SameGroupName(name, group);
        });
        if (!groups.empty() && !known) journal.Write(ChangeKind::groupCreated, group);
    }
    // Undone after the items the run makes, which come later in the journal.
    for (const TargetMap::Entry& entry : run.Targets())
        if (!entry.target->programPath.IsEmpty())
            MoveReplacedItemAside(journal, group, entry.target->itemTitle, run.LogPath());
    for (const TargetMap::Entry& entry : run.Targets())
        if (!entry.target->programPath.IsEmpty())
            journal.Write(ChangeKind::itemCreated, group, entry.target->itemTitle);
}

}  // namespace

ProgramItemsRun ProgramItemsOfSetup(const SetupRun& run) {
    ProgramItemsRun items;
    items.targets = &run.Targets();
    items.groupName = run.ProgramGroup();
    items.installDirectory = run.InstallDirectory();
    CWnd* main = AfxGetMainWnd();
    items.mainWindow = main != nullptr ? main->GetSafeHwnd() : nullptr;
    items.pump = PumpMessages;
    items.log = &run.Log();
    return items;
}

void CreateProgramItems(const SetupRun& run) {
    CreateProgramItems(ProgramItemsOfSetup(run));
}

void JournalAndCreateProgramItems(SetupRun& run) {
    // One conversation for both: each new one is a broadcast to every top-level window.
    ProgramManager programManager;
    JournalProgramItems(run, programManager);
    CreateProgramItems(programManager, ProgramItemsOfSetup(run));
}

void RemoveProgramItems(const SetupRun& run) {
    RemoveProgramItems(ProgramItemsOfSetup(run));
}
