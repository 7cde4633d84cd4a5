/*
 * Wraps the registry calls around one owned handle. Open, Create and Attach each close the handle
 * held before they store a new one, and the value methods then work on that handle, so one of the
 * three has to come first. Statuses pass through Keep, which turns them into the bool result and
 * leaves the code for GetLastError.
 */
#include "register/registry_key.h"

#include <cstring>
#include <vector>

RegistryKey::~RegistryKey() {
    Close();
}

bool RegistryKey::Keep(LONG status) {
    lastError_ = status;
    return status == ERROR_SUCCESS;
}

bool RegistryKey::Open(HKEY root, const char* keyPath, REGSAM access) {
    // The old handle is gone even when the open below fails; the object then holds none.
    Close();
    HKEY key = nullptr;
    if (!Keep(RegOpenKeyExA(root, keyPath, 0, access, &key))) return false;
    key_ = key;
    return true;
}

bool RegistryKey::Create(HKEY root, const char* keyPath, const char* className, REGSAM access) {
    Close();
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The cast is needed because the ANSI call declares the class name as a non-const pointer.
    // Whether the key was new or already there is not passed on.
    LONG status = RegCreateKeyExA(root, keyPath, 0, const_cast<char*>(className), 0, access,
                                  nullptr, &key, &disposition);
    if (!Keep(status)) return false;
    key_ = key;
    return true;
}

bool RegistryKey::DeleteKey(HKEY root, const char* keyPath) {
    return Keep(RegDeleteKeyA(root, keyPath));
}

bool RegistryKey::Close() {
    if (key_ == nullptr) return true;
    LONG status = RegCloseKey(key_);
    // Cleared even when closing failed, so that the same handle is not closed twice.
    key_ = nullptr;
    return Keep(status);
}

void RegistryKey::Attach(HKEY key) {
    // The new handle must not be the one already held, which is closed here.
    Close();
    key_ = key;
}

bool RegistryKey::DeleteValue(const char* valueName) {
    return Keep(RegDeleteValueA(key_, valueName));
}

bool RegistryKey::QueryString(const char* valueName, std::string* text) {
    DWORD type = 0;
    DWORD size = 0;
    // The first call passes no buffer and only asks for type and size. For C:\TOOL stored with its
    // zero the size is 8 and the buffer 9 bytes, and the text gets 7 characters.
    if (!Keep(RegQueryValueExA(key_, valueName, nullptr, &type, nullptr, &size))) return false;
    if (type != REG_SZ) return Keep(ERROR_DATATYPE_MISMATCH);
    // One byte more than the value needs, so that data stored without its zero still ends.
    std::vector<char> buffer(size + 1, '\0');
    if (!Keep(RegQueryValueExA(key_, valueName, nullptr, &type,
                               reinterpret_cast<BYTE*>(buffer.data()), &size))) {
        return false;
    }
    // Checked again because the value may have been replaced between the two calls. The caller's
    // text is untouched on every failure.
    if (type != REG_SZ) return Keep(ERROR_DATATYPE_MISMATCH);
    text->assign(buffer.data());
    return true;
}

bool RegistryKey::SetString(const char* valueName, const char* text) {
    // The text may not be null; C:\TOOL gives a length of 8.
    DWORD length = static_cast<DWORD>(std::strlen(text)) + 1;
    return Keep(
        RegSetValueExA(key_, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), length));
}

bool RegistryKey::QueryDword(const char* valueName, DWORD* number) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!Keep(RegQueryValueExA(key_, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                               &size))) {
        return false;
    }
    // The size alone does not show a wrong type: the string "abc" with its zero also fills 4
    // bytes. The caller's number changes only on success.
    if (type != REG_DWORD) return Keep(ERROR_DATATYPE_MISMATCH);
    *number = value;
    return true;
}

bool RegistryKey::SetDword(const char* valueName, DWORD number) {
    return Keep(RegSetValueExA(key_, valueName, 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&number), sizeof number));
}
