/* Keeps one Wine process alive for a batch of tests, so that Wine's helpers start once and CTest
   does not wait for them after every test. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    CreateWindowExA(0, "STATIC", "keepdesk", 0, 0, 0, 1, 1, HWND_MESSAGE, NULL, NULL, NULL);
    Sleep(INFINITE);
    return 0;
}
