/* The stand-in for the outside uninstaller, used only by the tests: installed as _virodir.exe in
   the System directory of a test prefix, it writes the command line it was started with into
   _virodir.txt beside itself and ends. */
#include <windows.h>

#include <string.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    if (length < 4 || length >= sizeof path) return 1;
    strcpy(path + length - 4, ".txt");
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const char* line = GetCommandLineA();
    DWORD written = 0;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
    return 0;
}
