// The product's Program Manager items: one item per installed target in the product's group,
// created after the copy and deleted again by the removal. DDE failures are not reported and never
// stop the run; a target whose commands cannot be sent intact is left out and the next one goes on.
#pragma once

#include <windows.h>

#include <string>

#include "paths/install_path.h"
#include "profile/target_map.h"
#include "toolkit/run_log.h"

class ProgramManager;

// Lets pending window messages run between targets; may be null.
using MessagePump = void (*)();

struct ProgramItemsRun {
    const TargetMap* targets = nullptr;
    std::string groupName;
    InstallPath installDirectory;  // destination 0: the folder of the icon files
    HWND mainWindow = nullptr;     // brought to the top and updated at the end; may be null
    MessagePump pump = nullptr;
    RunLog* log = &RunLog::Discard();  // told each item made or deleted, and each left out
};

// For every target with a program path: ReplaceItem of its title, then AddItem with its command
// line, icon, hot key and minimized flag, in the group (created when missing). A group or title
// that IsUsableItemName refuses is never sent: no items, or that item left out.
void CreateProgramItems(const ProgramItemsRun& run);
// For every target with a program path: DeleteItem of its title in the group. The group stays.
void RemoveProgramItems(const ProgramItemsRun& run);

// Whether the shell holds the item `title` of group `group`: its shortcut file (ItemShortcutPath)
// is there. True when the system names no such file: an item that cannot be seen is not made
// again, as that would replace it.
bool ProgramItemExists(const std::string& group, const std::string& title);
// The shortcut file in which the shell keeps an item of a group, where it keeps the Program
// Manager's groups as folders of the user's Start Menu (Windows 95 on, and Wine): the folder the
// shell names for "Programs", the group, the title with ".lnk". Empty when the system names no
// such folder, or the group or title could not name a file.
std::string ItemShortcutPath(const std::string& groupName, const std::string& itemTitle);
// Whether the shell keeps a group of this name as a folder, in the user's or the common Start
// Menu. False where the system names no such folders, and for a name that cannot name a file.
bool ProgramGroupFolderExists(const std::string& groupName);

// The same, over a conversation the caller provides (connected or not).
void CreateProgramItems(ProgramManager& programManager, const ProgramItemsRun& run);
void RemoveProgramItems(ProgramManager& programManager, const ProgramItemsRun& run);
