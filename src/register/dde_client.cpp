/*
 * Runs one DDE client conversation through synchronous transactions. Connect initialises the
 * library when needed, makes the name handles and opens the conversation that Transaction
 * requires; Request and Execute are both built on Transaction. The library ties an instance to the
 * thread that initialised it, so a client must stay on one thread.
 */
#include "register/dde_client.h"

#include <cstring>

namespace {

// The client answers nothing itself; every call the library makes gets 1. Nothing may leave this
// function by an exception: the library's frames are below it.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    try {
        return reinterpret_cast<HDDEDATA>(1);
    } catch (...) {
        return reinterpret_cast<HDDEDATA>(1);
    }
}

}  // namespace

DdeClient::~DdeClient() {
    // This also ends a conversation that is still open, so no Disconnect is needed before.
    if (initialized_) DdeUninitialize(instance_);
}

bool DdeClient::Initialize() {
    if (initialized_) return true;
    // Must start at 0: another value would ask the library to reinitialise an existing instance.
    DWORD instance = 0;
    if (DdeInitializeA(&instance, ClientCallback, 0, 0) != DMLERR_NO_ERROR) return false;
    instance_ = instance;
    initialized_ = true;
    return true;
}

bool DdeClient::Connect(const char* service, const char* topic) {
    // The names belong to the instance, so it must exist first; a null name would ask every
    // server on every topic.
    if (!Initialize()) return false;
    DdeName serviceName(*this, service);
    DdeName topicName(*this, topic);
    if (serviceName == nullptr || topicName == nullptr) return false;
    conversation_ = DdeConnect(instance_, serviceName, topicName, nullptr);
    return conversation_ != nullptr;
}

bool DdeClient::Disconnect() {
    // On failure the handle is kept, so HasConversation stays true and the call can be repeated.
    if (!DdeDisconnect(conversation_)) return false;
    conversation_ = nullptr;
    return true;
}

HDDEDATA DdeClient::Transaction(const void* data, DWORD length, const char* item, UINT type,
                                UINT format, DWORD* result) {
    if (!Initialize() || conversation_ == nullptr) return nullptr;
    DdeName itemName(*this, item);
    return DdeClientTransaction(static_cast<BYTE*>(const_cast<void*>(data)), length, conversation_,
                                itemName, format, type, kTimeoutMs, result);
}

bool DdeClient::Request(const char* item, std::string* text, UINT format) {
    HDDEDATA data = Transaction(nullptr, 0, item, XTYP_REQUEST, format, nullptr);
    if (data == nullptr) return false;
    DWORD size = 0;
    const BYTE* bytes = DdeAccessData(data, &size);
    if (bytes != nullptr) {
        const char* chars = reinterpret_cast<const char*>(bytes);
        // The search is bounded by size because the data need not contain a zero; the bytes "ok",
        // zero, "x" give "ok".
        const void* zero = std::memchr(chars, '\0', size);
        text->assign(chars, zero ? static_cast<const char*>(zero) - chars : size);
        DdeUnaccessData(data);
    }
    // The client owns the data of a request and must free it, after ending the access above.
    DdeFreeDataHandle(data);
    // The memory is gone by now; the pointer serves just as a success flag.
    return bytes != nullptr;
}

// For this transaction type the result is a success flag, not a data handle to free.
HDDEDATA DdeClient::Execute(const void* data, DWORD length, UINT format) {
    return Transaction(data, length, "", XTYP_EXECUTE, format, nullptr);
}

DdeName::DdeName(const DdeClient& client, const char* text) : instance_(client.GetInstance()) {
    if (instance_ != 0) handle_ = DdeCreateStringHandleA(instance_, text, CP_WINANSI);
}

DdeName::~DdeName() {
    // Uses the instance copied at construction, so a name must be destroyed before its client
    // uninitialises the library.
    if (handle_ != nullptr) DdeFreeStringHandle(instance_, handle_);
}
