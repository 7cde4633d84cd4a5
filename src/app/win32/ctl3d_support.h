// The 3-D controls library, loaded on Windows NT when it is present in the System directory. Its
// absence or refusal changes nothing but the look of the dialogs.
#pragma once

#include <windows.h>

class Ctl3dSupport {
  public:
    Ctl3dSupport() = default;
    ~Ctl3dSupport() { Disable(); }
    Ctl3dSupport(const Ctl3dSupport&) = delete;
    Ctl3dSupport& operator=(const Ctl3dSupport&) = delete;

    // Loads "ctl3d32.dll" by its full path in the System directory (never from the program's
    // folder or the current directory) and registers the program with it; with autoSubclass the
    // library also subclasses the program's dialogs. False when not on Windows NT, when the
    // library is missing or when it refuses (the library then stays loaded until Disable).
    bool Enable(bool autoSubclass);
    // Unregisters and frees the library; false when none was loaded.
    bool Disable();

    HMODULE Module() const { return module_; }

  private:
    HMODULE module_ = nullptr;
};
