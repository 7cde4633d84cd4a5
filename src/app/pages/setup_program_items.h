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
// CreateProgramItems of the run over one conversation, with what it will make written into the
// run's journal first: the items, and their group when the Program Manager does not have it yet
// (only when its list of groups could be read: a rollback deletes a group it made with everything
// in it). An item of the same title that the shell keeps as a shortcut file is moved aside first,
// journaled, so that a rollback puts it back.
void JournalAndCreateProgramItems(SetupRun& run);
void RemoveProgramItems(const SetupRun& run);
