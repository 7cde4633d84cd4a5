// ProgramManager: the conversation with the Program Manager's DDE server (service and topic
// "PROGMAN"). It starts the Program Manager once per EnsureConnected when no server answers, and
// sends the group and item commands. No failure is reported: a refused or unanswered command gives
// false and the caller goes on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "register/dde_client.h"

class ProgramManager : public DdeClient {
  public:
    // Starts the Program Manager program; true when it was started.
    using Starter = bool (*)();
    // "progman.exe" by its full path in the Windows directory, or in the System directory when the
    // Windows directory has none; never by its bare name, which would find one in the current
    // folder first.
    static bool StartProgramManager();
    static std::string ProgramPath();

    // The service (also the topic) and the starter can be replaced for tests.
    explicit ProgramManager(const char* service = "PROGMAN", Starter starter = StartProgramManager);
    ~ProgramManager() override;

    bool IsConnected() const { return connected_; }
    // Connects when not connected; with `mayStart`, starts the Program Manager once after a failed
    // attempt and tries once more. True when connected.
    bool EnsureConnected(bool mayStart);
    // Makes the group the current one, creating it when it is missing. `groupFile` may be null.
    bool CreateGroup(const std::string& groupName, const char* groupFile);
    // Deletes a group with its items.
    bool DeleteGroup(const std::string& groupName);
    // Delete an item of the current group (ReplaceItem also marks its place for the next AddItem).
    bool ReplaceItem(const std::string& itemName);
    bool DeleteItem(const std::string& itemName);
    // Adds an item to the current group. An item whose title begins with "Remove" is added only on
    // Windows NT 3.x; elsewhere nothing is sent and the result is true. `iconPath` and
    // `workingDirectory` may be null; a hot key of -1 leaves the field empty.
    bool AddItem(const std::string& commandLine, const std::string& itemName, const char* iconPath,
                 int iconIndex, int x, int y, const char* workingDirectory, int hotKey,
                 int minimized);
    // The names of the existing groups, in the order the server gives them.
    std::vector<std::string> GetGroupNames();
    // Adds the group names to a list box. Always true.
    bool GetGroups(HWND listBox);
    // Ends the conversation; true at once when not connected.
    bool Disconnect();

  protected:
    // Sends one command text; true when the server accepted it.
    virtual bool SendCommand(const std::string& command);

  private:
    // A request, after which the conversation is opened afresh: some servers (Wine's) send one
    // acknowledgement too many after the data, which the next transaction would take as its answer.
    bool RequestText(const char* item, std::string* text);

    std::string service_;
    Starter starter_;
    bool connected_ = false;
};
