/* The control of the planted libraries: loads each library named on the command line by its bare
   name, as a program that leaves the search as it is would, and prints the path it came from.
   Exits 1 when one cannot be loaded. */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        HMODULE module = LoadLibraryA(argv[i]);
        char path[MAX_PATH] = "";
        if (module != NULL) GetModuleFileNameA(module, path, sizeof path);
        printf("%s: %s\n", argv[i], module != NULL ? path : "not loaded");
        if (module == NULL) failed = 1;
    }
    return failed;
}
