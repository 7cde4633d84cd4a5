// The platform's private-profile functions behind the INI interface; the setup's choice on Windows.
#include <windows.h>

#include "profile/ini_file.h"

std::size_t PlatformIniFile::GetString(const char* section, const char* key,
                                       const char* defaultValue, char* buffer, std::size_t size,
                                       const char* path) const {
    // Without room for even a terminating zero, the platform is not called.
    if (!buffer || size == 0) return 0;
    // The count excludes the final zero. For a list of names that does not fit it is size - 2,
    // which ProfileSection::First relies on.
    return GetPrivateProfileStringA(section, key, defaultValue ? defaultValue : "", buffer,
                                    static_cast<DWORD>(size), path);
}

bool PlatformIniFile::WriteString(const char* section, const char* key, const char* value,
                                  const char* path) {
    // A null value deletes the key, and a null key deletes the whole section.
    return WritePrivateProfileStringA(section, key, value, path) != FALSE;
}

IniFile& DefaultIniFile() {
    static PlatformIniFile platform;
    return platform;
}
