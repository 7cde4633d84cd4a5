#include "app/win32/single_setup.h"

#include <cstring>

namespace {

// Global\ spans the sessions of a terminal server; systems before it know no such prefix and
// take the plain name.
const char* const kMutexNames[] = {"Global\\MorvekTandrilSetup.Running",
                                   "MorvekTandrilSetup.Running"};
const char* const kBlockNames[] = {"Global\\MorvekTandrilSetup.Holder",
                                   "MorvekTandrilSetup.Holder"};
// The block: the description and the run log's path, each ended by a zero byte.
const DWORD kBlockSize = 2048;

}  // namespace

SingleSetupLock::~SingleSetupLock() {
    Release();
}

bool SingleSetupLock::Acquire(const std::string& description, const std::string& runLogFile) {
    int name = 0;
    for (; name < 2 && mutex_ == nullptr; ++name)
        mutex_ = CreateMutexA(nullptr, FALSE, kMutexNames[name]);
    if (mutex_ == nullptr) return true;
    --name;
    const DWORD waited = WaitForSingleObject(mutex_, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        owned_ = true;
        abandoned_ = waited == WAIT_ABANDONED;
        block_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockSize,
                                    kBlockNames[name]);
        if (block_ != nullptr) {
            if (char* view =
                    static_cast<char*>(MapViewOfFile(block_, FILE_MAP_WRITE, 0, 0, kBlockSize))) {
                std::memset(view, 0, kBlockSize);
                std::string text = description.substr(0, kBlockSize / 2 - 1);
                std::memcpy(view, text.c_str(), text.size() + 1);
                text = runLogFile.substr(0, kBlockSize / 2 - 1);
                std::memcpy(view + kBlockSize / 2, text.c_str(), text.size() + 1);
                UnmapViewOfFile(view);
            }
        }
        return true;
    }
    // Held by another setup (or the wait failed, which is treated alike): read what it told.
    HANDLE block = OpenFileMappingA(FILE_MAP_READ, FALSE, kBlockNames[name]);
    if (block != nullptr) {
        if (const char* view =
                static_cast<const char*>(MapViewOfFile(block, FILE_MAP_READ, 0, 0, kBlockSize))) {
            holderDescription_.assign(view, strnlen(view, kBlockSize / 2));
            holderRunLog_.assign(view + kBlockSize / 2,
                                 strnlen(view + kBlockSize / 2, kBlockSize / 2));
            UnmapViewOfFile(view);
        }
        CloseHandle(block);
    }
    return false;
}

void SingleSetupLock::Release() {
    if (block_ != nullptr) CloseHandle(block_);
    block_ = nullptr;
    if (owned_) ReleaseMutex(mutex_);
    owned_ = false;
    if (mutex_ != nullptr) CloseHandle(mutex_);
    mutex_ = nullptr;
}
