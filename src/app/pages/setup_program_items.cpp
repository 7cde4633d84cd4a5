#include "app/pages/setup_program_items.h"

#include "toolkit/win32/pump_messages.h"
#include "app/win32/setup_app.h"
#include "profile/destination_map.h"
#include "profile/target_map.h"
#include "toolkit/win32/wnd.h"

ProgramItemsRun ProgramItemsOfSetup() {
    SetupApp* app = TheSetupApp();
    ProgramItemsRun run;
    run.targets = app->targetMap.get();
    run.groupName = app->programGroup;
    run.installDirectory = app->destinationMap->GetPath(0);
    run.mainWindow = app->m_pMainWnd != nullptr ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    run.pump = PumpMessages;
    return run;
}

void CreateProgramItems() {
    CreateProgramItems(ProgramItemsOfSetup());
}

void RemoveProgramItems() {
    RemoveProgramItems(ProgramItemsOfSetup());
}
