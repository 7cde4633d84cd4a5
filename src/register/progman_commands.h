// The command texts of the Program Manager's DDE interface, built as plain text so that they can be
// checked without a server. Every builder refuses (returns false and leaves `command` empty) a text
// that would not fit the 512-byte command buffer, and a field whose characters would end the
// command or the field early: a double quote anywhere, and ']', ')' or ',' in a field the command
// does not quote. A refused command is never sent in a shortened or altered form.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The formatted command plus its terminating zero must fit this buffer.
constexpr std::size_t kCommandBufferSize = 512;

// printf-style formatting into the command buffer; false when the text does not fit.
bool FormatCommand(std::string* command, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// [CreateGroup ("name")] or, with a group file, [CreateGroup ("name", "file")].
bool MakeCreateGroupCommand(const std::string& groupName, const char* groupFile,
                            std::string* command);
// [DeleteGroup ("name")].
bool MakeDeleteGroupCommand(const std::string& groupName, std::string* command);
// [ReplaceItem (name)] and [DeleteItem (name)]; the item name is not quoted.
bool MakeReplaceItemCommand(const std::string& itemName, std::string* command);
bool MakeDeleteItemCommand(const std::string& itemName, std::string* command);

struct AddItemFields {
    std::string commandLine;
    std::string itemName;
    const char* iconPath = nullptr;  // none: the command line stands for it
    int iconIndex = 0;
    int x = -1;
    int y = -1;
    const char* workingDirectory = nullptr;  // none: empty field
    int hotKey = -1;                         // -1: empty field
    int minimized = 0;                       // non-zero: 1
};
// [AddItem (command line,"item name",icon path,icon index,x,y,working directory,hot
// key,minimized)]. An icon path that holds ']', ')' or ',' is put in double quotes (a path under
// "Program Files (x86)" would otherwise end the command). The command line may begin with one
// quoted program path; the rest of it is checked like any unquoted field.
bool MakeAddItemCommand(const AddItemFields& fields, std::string* command);

// The program path, in double quotes when it holds a blank or a tab, then one blank and the
// arguments (the blank is there even when the arguments are empty).
std::string MakeCommandLine(const std::string& programPath, const std::string& arguments);
// Empty for -1, otherwise the number in decimal.
std::string MakeHotKeyText(int hotKey);

// Items whose title begins with "Remove" are added only on Windows NT 3.x, whose Program Manager
// shows them; the later shells have their own way to remove programs.
bool ShouldAddItem(const std::string& itemName, unsigned long platformId,
                   unsigned long majorVersion);

// The group list of the Program Manager: pieces between runs of carriage returns and line feeds.
std::vector<std::string> SplitGroupList(const std::string& text);
