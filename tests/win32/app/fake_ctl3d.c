/* A planted "ctl3d32.dll" beside the test program: the setup must never load it, since it loads
   the library from the System directory only. */
#include <windows.h>

__declspec(dllexport) BOOL WINAPI Ctl3dRegister(HINSTANCE instance) {
    (void)instance;
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE instance) {
    (void)instance;
    return TRUE;
}

__declspec(dllexport) BOOL WINAPI Ctl3dUnregister(HINSTANCE instance) {
    (void)instance;
    return TRUE;
}

__declspec(dllexport) int TandrilPlantedLibrary(void) {
    return 1;
}
