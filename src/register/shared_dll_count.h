// SharedDllCount: the system's use count of one shared file, a REG_DWORD named by the file's full
// path under HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDLLs. A missing
// value, or one of another type, counts 0. Destroying the object writes the count back, or deletes
// the value when the count is 0. Registry failures are silent.
#pragma once

#include <string>

#include "register/registry_value.h"

extern const char kSharedDllsKey[];

class SharedDllCount : public RegistryDwordValue {
  public:
    explicit SharedDllCount(const std::string& filePath);
    ~SharedDllCount();

    void Increment() { ++value_; }
    // Lowers the count when it is above 0.
    void Decrement() {
        if (value_ > 0) --value_;
    }
    bool IsInUse() const { return value_ != 0; }
};

// The use count of `filePath` as the registry holds it now, read without writing anything back.
unsigned long SharedUseCount(const std::string& filePath);
