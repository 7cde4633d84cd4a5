/*
 * Prepares and inspects registry and disk state for the registry tests with plain Win32 calls. The
 * registry helpers open the key they need and close it again before returning, so no handle
 * outlives a call. Failures are mostly quiet: a read reports false or an empty text, and a write
 * or delete simply leaves the registry as it was. ProductFiles does the same for files on disk,
 * but ties their removal to its own lifetime.
 */
#include "registry_test_support.h"

#include "register/registration.h"

#include <vector>

namespace registry_test {

std::string UniqueKey(const std::string& name) {
    // The process id keeps test programs running side by side apart, and the name keeps the tests
    // within one program apart.
    return "Software\\TandrilTest\\" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

bool KeyExists(HKEY root, const std::string& keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool ReadValue(HKEY root, const std::string& keyPath, const char* valueName, DWORD* type,
               std::string* bytes) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    bool found = RegQueryValueExA(key, valueName, nullptr, type, nullptr, &size) == ERROR_SUCCESS;
    if (found) {
        // The spare byte keeps the buffer pointer non-null for an empty value; with a null pointer
        // the second query would only report the size again.
        std::vector<BYTE> data(size + 1);
        found =
            RegQueryValueExA(key, valueName, nullptr, type, data.data(), &size) == ERROR_SUCCESS;
        bytes->assign(reinterpret_cast<const char*>(data.data()), size);
    }
    RegCloseKey(key);
    return found;
}

std::string ReadString(HKEY root, const std::string& keyPath, const char* valueName) {
    DWORD type = 0;
    std::string bytes;
    // A REG_EXPAND_SZ or REG_DWORD value also reads as empty, so callers cannot tell it from a
    // missing one here.
    if (!ReadValue(root, keyPath, valueName, &type, &bytes) || type != REG_SZ) return std::string();
    // "abc" stored as four bytes comes back as three characters; text stored without its zero
    // stays whole.
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return bytes;
}

void WriteValue(HKEY root, const std::string& keyPath, const char* valueName, DWORD type,
                const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void DeleteTree(HKEY root, const std::string& keyPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    char name[256];
    while (true) {
        // The call overwrites length with the name's length, so it is set to the full buffer
        // before each round.
        DWORD length = sizeof name;
        // The index stays 0 because deleting a subkey moves the others up; counting on would skip
        // some.
        if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        DeleteTree(key, name);
    }
    RegCloseKey(key);
    RegDeleteKeyA(root, keyPath.c_str());
}

const std::string kAppPath = std::string(kAppPathsKey) + "mvktd.exe";
const std::string kUninstall = std::string(kUninstallKey) + "\\MVK Tandril";

void RemoveProductKeys() {
    DeleteTree(HKEY_LOCAL_MACHINE, kAppPath);
    DeleteTree(HKEY_LOCAL_MACHINE, kUninstall);
    DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvek");
}

ProductFiles::ProductFiles(const std::string& folder, const std::vector<std::string>& names) {
    // Each level from the drive's root down, so that the ones made here are known.
    for (std::size_t at = folder.find('\\', 3); at != std::string::npos;
         at = folder.find('\\', at + 1)) {
        // "C:\A\B\" gives "C:\A" and then "C:\A\B". The search starts past the drive's root, and
        // the closing backslash is what gets the last level made.
        std::string level = folder.substr(0, at);
        // Creating a folder that exists fails, so only new ones are recorded.
        if (CreateDirectoryA(level.c_str(), nullptr))
            madeFolders_.insert(madeFolders_.begin(), level);
    }
    for (const std::string& name : names) {
        std::string path = folder + name;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        CloseHandle(file);
        files_.push_back(path);
    }
}

ProductFiles::~ProductFiles() {
    // Files go first, since RemoveDirectoryA removes only empty folders.
    for (const std::string& file : files_)
        DeleteFileA(file.c_str());
    for (const std::string& folder : madeFolders_)
        RemoveDirectoryA(folder.c_str());
}

}  // namespace registry_test
