// One setup at a time. The running setup holds a named mutex and, in a small named block of
// shared memory beside it, tells what it is; a second setup program (an install or a removal)
// finds the mutex held and reads who holds it. The system releases both when their process ends,
// so a setup that was killed leaves the mutex abandoned, and the next one takes it over.
#pragma once

#include <windows.h>

#include <string>

class SingleSetupLock {
  public:
    SingleSetupLock() = default;
    ~SingleSetupLock();
    SingleSetupLock(const SingleSetupLock&) = delete;
    SingleSetupLock& operator=(const SingleSetupLock&) = delete;

    // Takes the lock, and then tells later setups `description` (what runs, from where) and
    // `runLogFile` (the full path of its run log, or ""). False when another setup holds it;
    // true also when the system offers no named mutex (the setup then runs unguarded).
    bool Acquire(const std::string& description, const std::string& runLogFile);
    // The lock was taken over from a setup that ended without releasing it.
    bool TookOverAbandoned() const { return abandoned_; }
    // After a failed Acquire: what the holder told (empty while it has not yet written it).
    const std::string& HolderDescription() const { return holderDescription_; }
    const std::string& HolderRunLogFile() const { return holderRunLog_; }
    // Lets the next setup run.
    void Release();

  private:
    HANDLE mutex_ = nullptr;
    HANDLE block_ = nullptr;
    bool owned_ = false;
    bool abandoned_ = false;
    std::string holderDescription_;
    std::string holderRunLog_;
};
