#include "app/pages/setup_program_items.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/setup_run.h"
#include "engine/install_journal.h"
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

}  // namespace

void JournalProgramItems(SetupRun& run) {
    JournalWriter& journal = run.Journal();
    const std::string& group = run.ProgramGroup();
    ProgramManager programManager;
    std::vector<std::string> groups;
    if (programManager.EnsureConnected(true)) groups = programManager.GetGroupNames();
    programManager.Disconnect();
    bool known = std::any_of(groups.begin(), groups.end(),
                             [&](const std::string& name) { return SameGroupName(name, group); });
    if (!groups.empty() && !known) journal.Write(ChangeKind::groupCreated, group);
    for (const TargetMap::Entry& entry : run.Targets())
        if (!entry.target->programPath.IsEmpty())
            journal.Write(ChangeKind::itemCreated, group, entry.target->itemTitle);
}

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

void RemoveProgramItems(const SetupRun& run) {
    RemoveProgramItems(ProgramItemsOfSetup(run));
}
