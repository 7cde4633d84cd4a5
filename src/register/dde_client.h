// DdeClient: one client conversation of the DDE management library (initialise the library,
// connect, run transactions). DdeName: one string handle of a client's instance. Both own their
// handles and release them when they are destroyed; failures are returned, never thrown.
#pragma once

#include <windows.h>

#include <ddeml.h>

#include <string>

class DdeClient {
  public:
    // Each transaction waits at most this long for the server.
    static constexpr DWORD kTimeoutMs = 1000;

    DdeClient() = default;
    virtual ~DdeClient();
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    // Initialises the library for this client once; a failed attempt is retried by the next call.
    bool Initialize();
    DWORD GetInstance() const { return instance_; }
    bool HasConversation() const { return conversation_ != nullptr; }

    // Opens a conversation with the service on the topic; true when the server answered.
    bool Connect(const char* service, const char* topic);
    // Ends the conversation; true when the library ended it.
    bool Disconnect();

    // One synchronous transaction on the conversation. Returns the library's result handle: the
    // data of a request, a non-null value for an accepted command, null on failure.
    HDDEDATA Transaction(const void* data, DWORD length, const char* item, UINT type, UINT format,
                         DWORD* result);
    // Requests an item; when data comes back, `text` becomes its bytes up to the first zero byte
    // and the result is true. Otherwise `text` is left as it is.
    bool Request(const char* item, std::string* text, UINT format);
    // Sends a command; non-null when the server accepted it.
    HDDEDATA Execute(const void* data, DWORD length, UINT format);

  private:
    bool initialized_ = false;
    DWORD instance_ = 0;
    HCONV conversation_ = nullptr;
};

class DdeName {
  public:
    // A null handle when the client's instance is not initialised or the library refuses the text.
    DdeName(const DdeClient& client, const char* text);
    ~DdeName();
    DdeName(const DdeName&) = delete;
    DdeName& operator=(const DdeName&) = delete;

    operator HSZ() const { return handle_; }  // NOLINT(google-explicit-constructor)

  private:
    DWORD instance_;
    HSZ handle_ = nullptr;
};
