/*
 * Fills in a default file path when none is set, then loads or stores one key's value through
 * DefaultIniFile().
 */
#include "profile/profile_item.h"

#include "paths/disk_actions.h"
#include "profile/ini_file.h"

void ProfileItem::UseDefaultFileWhenEmpty() {
    if (!file.IsEmpty()) return;
    InstallPath module;
    disk::SetToModuleFile(module);
    std::string baseName;
    module.Split(nullptr, nullptr, &baseName, nullptr);
    file = baseName + ".INI";
}

bool ProfileString::Read() {
    UseDefaultFileWhenEmpty();
    value = ReadIniString(DefaultIniFile(), file, section.c_str(), key.c_str(), value.c_str(),
                          kValueBufferSize - 1);
    // The baseline for IsModified(). Write() leaves it alone, so a changed value still counts as
    // modified after writing.
    readValue = value;
    return !value.empty();
}

bool ProfileString::Write() {
    UseDefaultFileWhenEmpty();
    return DefaultIniFile().WriteString(section.c_str(), key.c_str(), value.c_str(), file);
}
