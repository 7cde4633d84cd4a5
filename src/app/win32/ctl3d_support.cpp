#include "app/win32/ctl3d_support.h"

#include "toolkit/win32/system_program.h"
#include "toolkit/win32/win_app.h"

namespace {

using InstanceFunction = BOOL(WINAPI*)(HINSTANCE);

InstanceFunction LookUp(HMODULE module, const char* name) {
    return reinterpret_cast<InstanceFunction>(GetProcAddress(module, name));
}

bool IsWindowsNT() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = 148;
    if (!GetVersionExA(&info)) return false;
    return (info.dwPlatformId & 2) != 0;
}

}  // namespace

bool Ctl3dSupport::Enable(bool autoSubclass) {
    if (!IsWindowsNT()) return false;
    HMODULE module = LoadSystemLibrary("ctl3d32.dll");
    if (reinterpret_cast<UINT_PTR>(module) <= 32) return false;
    module_ = module;

    HINSTANCE instance = AfxGetInstanceHandle();
    InstanceFunction registerProgram = LookUp(module_, "Ctl3dRegister");
    if (registerProgram == nullptr || !registerProgram(instance)) return false;
    if (!autoSubclass) return true;
    InstanceFunction subclass = LookUp(module_, "Ctl3dAutoSubclass");
    return subclass != nullptr && subclass(instance) != FALSE;
}

bool Ctl3dSupport::Disable() {
    if (module_ == nullptr) return false;
    InstanceFunction unregisterProgram = LookUp(module_, "Ctl3dUnregister");
    if (unregisterProgram != nullptr) unregisterProgram(AfxGetInstanceHandle());
    FreeLibrary(module_);
    // Lets the destructor run after an explicit Disable without freeing the library twice.
    module_ = nullptr;
    return true;
}
