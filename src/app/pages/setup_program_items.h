// The program items of the running setup: the run's targets and group, the install directory
// (destination 0) and the main window. The copy page creates them after the last file; the
// removing page deletes them. Both take their inputs from ProgramItemsOfSetup.
#pragma once

#include "register/program_items.h"

class SetupRun;

// The inputs of the procedures, taken from the run. A table without destination 0 gives an empty
// install directory.
ProgramItemsRun ProgramItemsOfSetup(const SetupRun& run);
void CreateProgramItems(const SetupRun& run);
void RemoveProgramItems(const SetupRun& run);
