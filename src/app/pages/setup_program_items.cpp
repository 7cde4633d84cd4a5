#include "app/pages/setup_program_items.h"

#include "app/setup_run.h"
#include "profile/target_map.h"
#include "toolkit/win32/pump_messages.h"
#include "toolkit/win32/win_app.h"
#include "toolkit/win32/wnd.h"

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
