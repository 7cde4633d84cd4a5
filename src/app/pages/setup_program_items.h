// The program items of the running setup: the application object's targets and group, the install
// directory (destination 0) and the main window. The copy page creates them after the last file;
// the removing page deletes them.
#pragma once

#include "register/program_items.h"

// The inputs of the procedures, taken from the application object.
ProgramItemsRun ProgramItemsOfSetup();
void CreateProgramItems();
void RemoveProgramItems();
