/*
 * Keeps one DDE conversation with the Program Manager and sends it group and item commands as
 * text. The flag connected_ records whether the conversation is open; EnsureConnected sets it, and
 * the two places that close the conversation clear it only when the close succeeds. Command texts
 * come from the Make...Command helpers, and one that cannot be built is not sent. ReplaceItem and
 * DeleteItem do not connect by themselves, so a CreateGroup must come first to open the
 * conversation and choose the group.
 */
#include "register/program_manager.h"

#include "toolkit/win32/system_program.h"
#include "register/progman_commands.h"

namespace {

constexpr char kProgramManagerFile[] = "progman.exe";

// A directory of the same name does not count as the program.
bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The Windows directory holds it on Windows 95 and NT 3.x; NT 4 and later (and Wine) keep it in
// the System directory.
SystemFolder ProgramManagerFolder() {
    return IsFile(SystemFilePath(SystemFolder::Windows, kProgramManagerFile))
               ? SystemFolder::Windows
               : SystemFolder::System;
}

}  // namespace

std::string ProgramManager::ProgramPath() {
    return SystemFilePath(ProgramManagerFolder(), kProgramManagerFile);
}

bool ProgramManager::StartProgramManager() {
    return RunSystemProgram(ProgramManagerFolder(), kProgramManagerFile, "");
}

ProgramManager::ProgramManager(const char* service, Starter starter)
    : service_(service), starter_(starter) {}

ProgramManager::~ProgramManager() {
    if (connected_) Disconnect();
}

bool ProgramManager::EnsureConnected(bool mayStart) {
    // Runs at most twice. With mayStart true, a failed Connect calls the starter, clears mayStart
    // and tries again; a second failure then returns false. The starter's own result is ignored,
    // since the next Connect shows whether a server answers.
    while (!connected_) {
        if (Connect(service_.c_str(), service_.c_str())) {
            connected_ = true;
            return true;
        }
        if (!mayStart) return false;
        if (starter_ != nullptr) starter_();
        mayStart = false;
    }
    return true;
}

bool ProgramManager::SendCommand(const std::string& command) {
    // The size includes the terminating null that CF_TEXT data ends with: a command of 20
    // characters is sent as 21 bytes.
    return Execute(command.c_str(), static_cast<DWORD>(command.size() + 1), CF_TEXT) != nullptr;
}

bool ProgramManager::CreateGroup(const std::string& groupName, const char* groupFile) {
    EnsureConnected(true);
    std::string command;
    return MakeCreateGroupCommand(groupName, groupFile, &command) && SendCommand(command);
}

bool ProgramManager::DeleteGroup(const std::string& groupName) {
    EnsureConnected(true);
    std::string command;
    return MakeDeleteGroupCommand(groupName, &command) && SendCommand(command);
}

bool ProgramManager::ReplaceItem(const std::string& itemName) {
    std::string command;
    return MakeReplaceItemCommand(itemName, &command) && SendCommand(command);
}

bool ProgramManager::DeleteItem(const std::string& itemName) {
    std::string command;
    return MakeDeleteItemCommand(itemName, &command) && SendCommand(command);
}

bool ProgramManager::AddItem(const std::string& commandLine, const std::string& itemName,
                             const char* iconPath, int iconIndex, int x, int y,
                             const char* workingDirectory, int hotKey, int minimized) {
    EnsureConnected(true);
    OSVERSIONINFOA version = {};
    // GetVersionExA requires the structure size to be filled in before the call.
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    if (!ShouldAddItem(itemName, version.dwPlatformId, version.dwMajorVersion)) return true;

    AddItemFields fields;
    fields.commandLine = commandLine;
    fields.itemName = itemName;
    fields.iconPath = iconPath;
    fields.iconIndex = iconIndex;
    fields.x = x;
    fields.y = y;
    fields.workingDirectory = workingDirectory;
    fields.hotKey = hotKey;
    fields.minimized = minimized;
    std::string command;
    return MakeAddItemCommand(fields, &command) && SendCommand(command);
}

bool ProgramManager::RequestText(const char* item, std::string* text) {
    if (!Request(item, text, CF_TEXT)) return false;
    // The flag is cleared only after a successful close. If the close fails it stays true, and
    // EnsureConnected below keeps the existing conversation.
    if (DdeClient::Disconnect()) connected_ = false;
    // Reopens without starting the program. The result does not matter to this request, whose text
    // has already arrived.
    EnsureConnected(false);
    return true;
}

std::vector<std::string> ProgramManager::GetGroupNames() {
    EnsureConnected(true);
    std::string text;
    std::vector<std::string> groups;
    if (RequestText("Progman", &text)) groups = SplitGroupList(text);
    // Wine's server answers the group list only for the item "Groups".
    if (groups.empty()) {
        text.clear();
        if (RequestText("Groups", &text)) groups = SplitGroupList(text);
    }
    return groups;
}

bool ProgramManager::GetGroups(HWND listBox) {
    for (const std::string& group : GetGroupNames()) {
        // SendMessageA returns only after the list box has handled the string, so the pointer need
        // not outlive this pass.
        SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.c_str()));
    }
    return true;
}

bool ProgramManager::Disconnect() {
    if (!connected_) return true;
    // On failure connected_ stays true, so a later call or the destructor tries again.
    if (!DdeClient::Disconnect()) return false;
    connected_ = false;
    return true;
}
