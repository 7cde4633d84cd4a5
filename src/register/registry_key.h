// RegistryKey: one open registry key. The object owns its handle and closes it when it is
// destroyed. Every operation keeps the status of its registry call (0 = success) as the last error
// and returns true exactly when that status is 0; nothing throws.
#pragma once

#include <windows.h>

#include <string>

class RegistryKey {
  public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    operator HKEY() const { return key_; }  // NOLINT(google-explicit-constructor)
    bool IsOpen() const { return key_ != nullptr; }
    LONG GetLastError() const { return lastError_; }

    // Opens an existing key; the handle stays in the object (an open handle is closed first).
    bool Open(HKEY root, const char* keyPath, REGSAM access);
    // Creates the key, or opens it when it exists. `className` may be null.
    bool Create(HKEY root, const char* keyPath, const char* className, REGSAM access);
    // Deletes a key below `root` (not the object's own key).
    bool DeleteKey(HKEY root, const char* keyPath);
    // Closes the open handle; true without a call when none is open.
    bool Close();
    // Takes ownership of a handle opened elsewhere (an open handle is closed first).
    void Attach(HKEY key);

    // Operations on values of the open key.
    bool DeleteValue(const char* valueName);
    // A REG_SZ value; any other type fails with ERROR_DATATYPE_MISMATCH (1804). The text ends at
    // the first zero byte of the data.
    bool QueryString(const char* valueName, std::string* text);
    // Writes REG_SZ with the terminating zero counted in the data length.
    bool SetString(const char* valueName, const char* text);
    // A REG_DWORD value read into a 4-byte buffer; any other type fails with 1804, a larger value
    // with the registry's status.
    bool QueryDword(const char* valueName, DWORD* number);
    bool SetDword(const char* valueName, DWORD number);

  protected:
    // Keeps `status` as the last error; true when it is success.
    bool Keep(LONG status);

  private:
    HKEY key_ = nullptr;
    LONG lastError_ = ERROR_SUCCESS;
};
