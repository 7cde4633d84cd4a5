// Runs the registration from the command line, for the check of the written entries from outside:
//   register_probe register <install directory> <setup file name>
//   register_probe unregister <install directory>
//   register_probe clean
#include <cstdio>
#include <cstring>

#include "register/registration.h"
#include "register/registry_key.h"
#include "resources/string_table.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "register") == 0) {
        RegisterProduct(argv[2], argv[3], LoadResourceString(IDS_PRODUCT_EXE),
                        LoadResourceString(IDS_DISPLAY_NAME));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "unregister") == 0) {
        InstallPath program(argv[2]);
        program.SetFileName(LoadResourceString(IDS_PRODUCT_EXE));
        UnregisterAppPath(program);
        UnregisterUninstallEntry(LoadResourceString(IDS_DISPLAY_NAME));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "clean") == 0) {
        RegistryKey key;
        key.DeleteKey(HKEY_LOCAL_MACHINE, kInstallRootKey);
        key.DeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvek");
        return 0;
    }
    std::fprintf(stderr, "usage: register_probe register DIR SETUP | unregister DIR | clean\n");
    return 2;
}
