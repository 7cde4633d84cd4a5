// Off Windows the setup reads and writes INI files with our own implementation.
#include "profile/ini_file.h"

IniFile& DefaultIniFile() {
    static PortableIniFile portable;
    return portable;
}
