// One named value of one registry key, cached in the object: RegistryStringValue (REG_SZ) and
// RegistryDwordValue (REG_DWORD). The key is opened by Load or created by Save and stays open
// until the object is destroyed; a dirty value is saved on destruction when the object was made
// to write on destroy.
#pragma once

#include <windows.h>

#include <string>

#include "register/registry_key.h"

class RegistryStringValue : public RegistryKey {
  public:
    RegistryStringValue(HKEY root, std::string keyPath, std::string valueName,
                        std::string defaultValue, bool loadNow, bool writeOnDestroy);
    ~RegistryStringValue();

    // The cache becomes `defaultValue`; then the key is opened (KEY_ALL_ACCESS) and the value read
    // into the cache. False when the open or the read fails; the cache then keeps the default.
    bool Load(const std::string& defaultValue);
    // Changes the cached text and marks it dirty.
    void Set(const std::string& text);
    // Creates the key when none is open, then writes the cached text. Clears dirty on success.
    bool Save();

    const std::string& Value() const { return value_; }
    bool IsDirty() const { return dirty_; }

  private:
    HKEY root_;
    std::string keyPath_;
    std::string valueName_;
    std::string value_;
    bool dirty_ = false;
    bool writeOnDestroy_;
};

class RegistryDwordValue : public RegistryKey {
  public:
    RegistryDwordValue(HKEY root, std::string keyPath, std::string valueName, DWORD defaultValue,
                       bool loadNow, bool writeOnDestroy);
    ~RegistryDwordValue();

    bool Load(DWORD defaultValue);
    bool Save();

    DWORD Value() const { return value_; }

  protected:
    const std::string& ValueName() const { return valueName_; }
    // The number is changed directly by the user of the value, who also decides when to save it.
    DWORD value_;
    bool dirty_ = false;
    bool writeOnDestroy_;

  private:
    HKEY root_;
    std::string keyPath_;
    std::string valueName_;
};
