// Helpers of the registry tests: read values with the plain registry calls (not through the code
// under test) and remove what a test created.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace registry_test {

// A key path below HKEY_CURRENT_USER\Software\TandrilTest unique to this process and `name`.
std::string UniqueKey(const std::string& name);

bool KeyExists(HKEY root, const std::string& keyPath);
// The value's type and bytes; false when the key or the value is missing.
bool ReadValue(HKEY root, const std::string& keyPath, const char* valueName, DWORD* type,
               std::string* bytes);
// A REG_SZ value as text (without its terminating zero); empty when missing or of another type.
std::string ReadString(HKEY root, const std::string& keyPath, const char* valueName);
void WriteValue(HKEY root, const std::string& keyPath, const char* valueName, DWORD type,
                const void* data, DWORD size);
// Deletes the key with all its subkeys.
void DeleteTree(HKEY root, const std::string& keyPath);

// The product's keys under HKEY_LOCAL_MACHINE: its App Paths entry and its Uninstall entry.
extern const std::string kAppPath;
extern const std::string kUninstall;
// Deletes the App Paths and Uninstall entries and the maker's key, as a test found them or left
// them.
void RemoveProductKeys();

// Files of an installed product: the folder (a directory-form path, made with its parents) and
// empty files of the given names in it, deleted again with the folders it made.
class ProductFiles {
  public:
    ProductFiles(const std::string& folder, const std::vector<std::string>& names);
    ~ProductFiles();
    ProductFiles(const ProductFiles&) = delete;
    ProductFiles& operator=(const ProductFiles&) = delete;

  private:
    std::vector<std::string> files_;
    std::vector<std::string> madeFolders_;  // innermost first
};

}  // namespace registry_test
