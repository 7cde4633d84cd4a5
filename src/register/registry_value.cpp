/*
 * Keeps one registry value in memory between an optional read at construction and an optional
 * write at destruction. Load and Save share the key handle inherited from RegistryKey: whichever
 * opens it first leaves it open for the other, and the destructor closes it after any last save.
 */
#include "register/registry_value.h"

#include <utility>

RegistryStringValue::RegistryStringValue(HKEY root, std::string keyPath, std::string valueName,
                                         std::string defaultValue, bool loadNow,
                                         bool writeOnDestroy)
    : root_(root),
      keyPath_(std::move(keyPath)),
      valueName_(std::move(valueName)),
      value_(defaultValue),
      writeOnDestroy_(writeOnDestroy) {
    // The default was copied into value_, not moved, because it is still read here. A failed load
    // is not reported; the object just starts with the default.
    if (loadNow) Load(defaultValue);
}

RegistryStringValue::~RegistryStringValue() {
    if (dirty_ && writeOnDestroy_) Save();
    Close();
}

bool RegistryStringValue::Load(const std::string& defaultValue) {
    value_ = defaultValue;
    if (!Open(root_, keyPath_.c_str(), KEY_ALL_ACCESS)) return false;
    // Read into a local first, so a failed query cannot disturb the default already in value_.
    std::string text;
    if (!QueryString(valueName_.c_str(), &text)) return false;
    value_ = std::move(text);
    return true;
}

void RegistryStringValue::Set(const std::string& text) {
    value_ = text;
    dirty_ = true;
}

bool RegistryStringValue::Save() {
    // A key that Load could not open is created here, so a first save works where nothing existed.
    if (!IsOpen() && !Create(root_, keyPath_.c_str(), nullptr, KEY_ALL_ACCESS)) return false;
    if (!SetString(valueName_.c_str(), value_.c_str())) return false;
    // Reached only after a successful write; after a failure the flag stays set and the destructor
    // may try again.
    dirty_ = false;
    return true;
}

RegistryDwordValue::RegistryDwordValue(HKEY root, std::string keyPath, std::string valueName,
                                       DWORD defaultValue, bool loadNow, bool writeOnDestroy)
    : value_(defaultValue),
      writeOnDestroy_(writeOnDestroy),
      root_(root),
      keyPath_(std::move(keyPath)),
      valueName_(std::move(valueName)) {
    if (loadNow) Load(defaultValue);
}

RegistryDwordValue::~RegistryDwordValue() {
    // Assigning value_ does not set dirty_, so this save depends on a derived class setting the
    // flag.
    if (dirty_ && writeOnDestroy_) Save();
    Close();
}

bool RegistryDwordValue::Load(DWORD defaultValue) {
    value_ = defaultValue;
    if (!Open(root_, keyPath_.c_str(), KEY_ALL_ACCESS)) return false;
    DWORD number = 0;
    if (!QueryDword(valueName_.c_str(), &number)) return false;
    value_ = number;
    return true;
}

bool RegistryDwordValue::Save() {
    if (!IsOpen() && !Create(root_, keyPath_.c_str(), nullptr, KEY_ALL_ACCESS)) return false;
    if (!SetDword(valueName_.c_str(), value_)) return false;
    dirty_ = false;
    return true;
}
