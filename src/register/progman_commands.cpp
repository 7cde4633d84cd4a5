#include "register/progman_commands.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace {

constexpr char kUnquotedStops[] = "\"]),";

bool FitsQuoted(const std::string& field) {
    return field.find('"') == std::string::npos;
}

bool FitsUnquoted(const std::string& field) {
    return field.find_first_of(kUnquotedStops) == std::string::npos;
}

// A command line is one optional quoted program path followed by unquoted text.
bool IsSafeCommandLine(const std::string& commandLine) {
    // Only the text after the closing quote is searched, so "C:\Program Files (x86)\A.EXE" /x
    // passes although its path holds a ')'. A second quoted part is refused, and so is a first
    // quote that is not closed.
    std::size_t rest = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        std::size_t close = commandLine.find('"', 1);
        if (close == std::string::npos) return false;
        rest = close + 1;
    }
    return FitsUnquoted(commandLine.substr(rest));
}

bool Refuse(std::string* command) {
    command->clear();
    return false;
}

}  // namespace

bool FormatCommand(std::string* command, const char* format, ...) {
    char buffer[kCommandBufferSize];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text needs even when it had to cut it: 511 characters
    // pass, 512 are refused. A negative length means the formatting failed.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) return Refuse(command);
    command->assign(buffer, static_cast<std::size_t>(length));
    return true;
}

bool MakeCreateGroupCommand(const std::string& groupName, const char* groupFile,
                            std::string* command) {
    if (!FitsQuoted(groupName)) return Refuse(command);
    if (groupFile == nullptr)
        return FormatCommand(command, "[CreateGroup (\"%s\")]", groupName.c_str());
    if (!FitsQuoted(groupFile)) return Refuse(command);
    return FormatCommand(command, "[CreateGroup (\"%s\", \"%s\")]", groupName.c_str(), groupFile);
}

bool MakeDeleteGroupCommand(const std::string& groupName, std::string* command) {
    if (!FitsQuoted(groupName)) return Refuse(command);
    return FormatCommand(command, "[DeleteGroup (\"%s\")]", groupName.c_str());
}

bool MakeReplaceItemCommand(const std::string& itemName, std::string* command) {
    if (!FitsUnquoted(itemName)) return Refuse(command);
    return FormatCommand(command, "[ReplaceItem (%s)]", itemName.c_str());
}

bool MakeDeleteItemCommand(const std::string& itemName, std::string* command) {
    if (!FitsUnquoted(itemName)) return Refuse(command);
    return FormatCommand(command, "[DeleteItem (%s)]", itemName.c_str());
}

bool MakeAddItemCommand(const AddItemFields& fields, std::string* command) {
    if (!IsSafeCommandLine(fields.commandLine) || !FitsQuoted(fields.itemName)) {
        return Refuse(command);
    }
    // Without an icon path the command line is repeated as it is: it passed its check above and
    // may hold quotes of its own.
    std::string iconPath = fields.commandLine;
    if (fields.iconPath != nullptr) {
        iconPath = fields.iconPath;
        if (!FitsQuoted(iconPath)) return Refuse(command);
        // Double quotes were refused one line earlier, so the added pair cannot be closed early
        // from inside.
        if (!FitsUnquoted(iconPath)) iconPath = "\"" + iconPath + "\"";
    }
    const std::string workingDirectory = fields.workingDirectory ? fields.workingDirectory : "";
    if (!FitsUnquoted(workingDirectory)) return Refuse(command);
    // With C:\A.EXE as command line, App as title and the other fields at their defaults this
    // gives [AddItem (C:\A.EXE,"App",C:\A.EXE,0,-1,-1,,,0)]. The commas of empty fields must stay,
    // since fields are told apart by position.
    return FormatCommand(command, "[AddItem (%s,\"%s\",%s,%d,%d,%d,%s,%s,%d)]",
                         fields.commandLine.c_str(), fields.itemName.c_str(), iconPath.c_str(),
                         fields.iconIndex, fields.x, fields.y, workingDirectory.c_str(),
                         MakeHotKeyText(fields.hotKey).c_str(), fields.minimized != 0 ? 1 : 0);
}

std::string MakeCommandLine(const std::string& programPath, const std::string& arguments) {
    std::string line = programPath.find_first_of(" \t") != std::string::npos
                           ? "\"" + programPath + "\""
                           : programPath;
    return line + " " + arguments;
}

std::string MakeHotKeyText(int hotKey) {
    return hotKey == -1 ? std::string() : std::to_string(hotKey);
}

bool ShouldAddItem(const std::string& itemName, unsigned long platformId,
                   unsigned long majorVersion) {
    // The comparison is case-sensitive and looks at six characters: "Remover" counts, "remove" and
    // "Rem" do not.
    const bool isRemoveItem = itemName.compare(0, 6, "Remove") == 0;
    const bool isNt3 = platformId == VER_PLATFORM_WIN32_NT && majorVersion == 3;
    return !isRemoveItem || isNt3;
}

std::vector<std::string> SplitGroupList(const std::string& text) {
    std::vector<std::string> groups;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // In "Main\r\nGames" the first piece ends at 4; the next search starts at 5 and stops
        // there on the line feed, an empty piece that is dropped; "Games" follows from 6.
        if (end > start) groups.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return groups;
}
