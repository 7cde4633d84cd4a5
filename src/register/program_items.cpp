/*
 * Turns the install targets into Program Manager items and takes them away again, and answers
 * whether a group or item is present by looking at the shell's Start Menu folders. Creation and
 * removal follow one path: make the group current, walk the targets sending commands for the
 * usable ones, then close the conversation and raise the main window. The steps depend on that
 * order, because item commands carry no group name and act on whichever group is current. The
 * lookups use no conversation at all; they read folder names from the registry and test file
 * attributes.
 */
#include "register/program_items.h"

#include "register/program_manager.h"
#include "register/progman_commands.h"
#include "register/registry_key.h"

namespace {

// Item commands go to the current group. When the group could not be made current they would land
// in whatever group the user last had open (and delete items of that name there), so nothing is
// sent then.
bool MakeGroupCurrent(ProgramManager& programManager, const std::string& groupName) {
    // A name with a separator or ".." would make the shell's folder outside its own.
    if (!IsUsableItemName(groupName)) return false;
    // The result is dropped on purpose: CreateGroup connects again if needed, and its own result
    // is false both without a server and when the command is refused.
    programManager.EnsureConnected(true);
    return programManager.CreateGroup(groupName, nullptr);
}

// Runs whether or not the group could be made, so a conversation handed in by the caller is closed
// here too.
void Finish(ProgramManager& programManager, const ProgramItemsRun& run) {
    programManager.Disconnect();
    if (run.mainWindow != nullptr) {
        BringWindowToTop(run.mainWindow);
        UpdateWindow(run.mainWindow);
    }
}

void Pump(const ProgramItemsRun& run) {
    if (run.pump != nullptr) run.pump();
}

// A folder the shell names in its "Shell Folders" key under `root`, ending in a backslash; empty
// when the system names none.
std::string ProgramsFolder(HKEY root, const char* valueName) {
    RegistryKey key;
    std::string folder;
    if (!key.Open(root, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                  KEY_READ) ||
        !key.QueryString(valueName, &folder) || folder.empty())
        return std::string();
    // back() is valid because an empty folder has already returned. "C:\Menu\Programs" becomes
    // "C:\Menu\Programs\", so callers append a group name directly.
    if (folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

void CreateProgramItems(ProgramManager& programManager, const ProgramItemsRun& run) {
    RunLog& log = *run.log;
    if (!MakeGroupCurrent(programManager, run.groupName)) {
        log.Note("program group \"%s\" could not be made: no program items", run.groupName.c_str());
    } else {
        // Shared by all passes of the loop, so each pass must set or empty it before use.
        InstallPath iconPath;
        for (const TargetMap::Entry& entry : *run.targets) {
            const Target& target = *entry.target;
            if (target.programPath.IsEmpty()) continue;
            if (!IsUsableItemName(target.itemTitle)) {
                log.Note("program item \"%s\" left out: its title cannot name a file",
                         target.itemTitle.c_str());
                continue;
            }
            const std::string commandLine =
                MakeCommandLine(target.programPath.Text(), target.arguments);
            if (target.iconFile.empty()) {
                // Without this a target that has no icon file would inherit the icon path of the
                // target before it.
                iconPath.Empty();
            } else {
                iconPath = run.installDirectory;
                // A name that does not fit would leave the folder itself as the icon path.
                if (!iconPath.SetFileName(target.iconFile)) {
                    log.Note("program item \"%s\" left out: its icon path does not fit",
                             target.itemTitle.c_str());
                    continue;
                }
            }

            // Both commands must be sendable intact, or the target is left out.
            AddItemFields fields;
            // Both commands are built here only to see that they fit; the texts are thrown away
            // and ProgramManager builds its own. The test comes before ReplaceItem because that
            // call deletes the old item, which would be lost if the new one then could not be
            // sent.
            fields.commandLine = commandLine;
            fields.itemName = target.itemTitle;
            fields.iconPath = iconPath;
            std::string replaceCommand;
            std::string addCommand;
            if (!MakeReplaceItemCommand(target.itemTitle, &replaceCommand) ||
                !MakeAddItemCommand(fields, &addCommand)) {
                log.Note("program item \"%s\" left out: its commands do not fit",
                         target.itemTitle.c_str());
                continue;
            }

            // Must come before AddItem, which takes the place this marks. The result is not used:
            // the item is added whether or not an old one was there to delete.
            programManager.ReplaceItem(target.itemTitle);
            bool added =
                programManager.AddItem(commandLine, target.itemTitle, iconPath, target.iconIndex,
                                       -1, -1, nullptr, target.hotKey, target.minimized);
            log.Note("program item \"%s\" in group \"%s\": %s%s", target.itemTitle.c_str(),
                     run.groupName.c_str(), commandLine.c_str(),
                     added ? "" : " (the Program Manager refused it)");
            // Reached only after commands were sent; targets left out above skip it.
            Pump(run);
        }
    }
    Finish(programManager, run);
}

void RemoveProgramItems(ProgramManager& programManager, const ProgramItemsRun& run) {
    RunLog& log = *run.log;
    if (!MakeGroupCurrent(programManager, run.groupName)) {
        log.Note("program group \"%s\" could not be reached: no program items deleted",
                 run.groupName.c_str());
    } else {
        for (const TargetMap::Entry& entry : *run.targets) {
            const Target& target = *entry.target;
            // The same two tests as in creation, so a title that was never sent there is not asked
            // for here.
            if (target.programPath.IsEmpty() || !IsUsableItemName(target.itemTitle)) continue;
            bool deleted = programManager.DeleteItem(target.itemTitle);
            log.Note("program item \"%s\" in group \"%s\" %s", target.itemTitle.c_str(),
                     run.groupName.c_str(), deleted ? "deleted" : "not deleted (not found)");
            Pump(run);
        }
    }
    Finish(programManager, run);
}

void CreateProgramItems(const ProgramItemsRun& run) {
    // Lives only for this run. Finish has normally ended the conversation by the time the
    // destructor looks at it.
    ProgramManager programManager;
    CreateProgramItems(programManager, run);
}

void RemoveProgramItems(const ProgramItemsRun& run) {
    ProgramManager programManager;
    RemoveProgramItems(programManager, run);
}

bool ProgramItemExists(const std::string& group, const std::string& title) {
    const std::string shortcut = ItemShortcutPath(group, title);
    // An empty path short-circuits to true before the disk is asked.
    return shortcut.empty() || GetFileAttributesA(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ItemShortcutPath(const std::string& groupName, const std::string& itemTitle) {
    if (!IsUsableItemName(groupName) || !IsUsableItemName(itemTitle)) return std::string();
    const std::string folder = ProgramsFolder(HKEY_CURRENT_USER, "Programs");
    if (folder.empty()) return std::string();
    // Group "Tools" and title "Editor" give the Programs folder followed by "Tools\Editor.lnk".
    const std::string path = folder + groupName + '\\' + itemTitle + ".lnk";
    // MAX_PATH is 260 and counts the terminating null, so a path of 259 characters is accepted and
    // one of 260 gives an empty result.
    return path.size() < MAX_PATH ? path : std::string();
}

bool ProgramGroupFolderExists(const std::string& groupName) {
    if (!IsUsableItemName(groupName)) return false;
    const std::string folders[] = {ProgramsFolder(HKEY_CURRENT_USER, "Programs"),
                                   ProgramsFolder(HKEY_LOCAL_MACHINE, "Common Programs")};
    for (const std::string& folder : folders) {
        // One folder without a name does not end the search; the other may still hold the group.
        if (folder.empty()) continue;
        const std::string path = folder + groupName;
        if (path.size() >= MAX_PATH) continue;
        const DWORD attributes = GetFileAttributesA(path.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the
        // first test a missing path would count as a folder.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return true;
    }
    return false;
}
