// One key of one section of an INI file, and its text value. Every profile and log value is read
// and written through a ProfileString (with DefaultIniFile()).
#pragma once

#include <string>

#include "paths/install_path.h"

class ProfileItem {
  public:
    virtual ~ProfileItem() = default;

    virtual bool IsModified() const = 0;
    virtual bool Read() = 0;
    virtual bool Write() = 0;

    std::string section;
    std::string key;
    InstallPath file;

  protected:
    // An empty file path stands for the program's own profile: its base name with ".INI".
    void UseDefaultFileWhenEmpty();
};

class ProfileString : public ProfileItem {
  public:
    // Size of the buffer a value is read into; one byte less is passed to the platform, so a
    // value holds at most kValueBufferSize - 2 (254) characters.
    static constexpr std::size_t kValueBufferSize = 256;

    // True when the value differs from the value as last read (bytes, letter case significant).
    bool IsModified() const override { return value != readValue; }
    // Reads the key with the current value as default; value and read value become the result.
    // True when the result is non-empty.
    bool Read() override;
    // Writes the current value; the platform's result.
    bool Write() override;

    const std::string& GetValue() const { return value; }

    std::string value;
    std::string readValue;
};
