/*
 * Reads the fixed version numbers out of a file's version resource and compares them. Load fetches
 * the whole resource into a block the object owns, GetFileVersion picks the four numbers out of
 * that block, and IsNewerThan compares two loaded objects. The system functions behind this are
 * looked up at run time, and without them every Load fails and files count as having no version.
 */
#include "engine/win32/version_info.h"

#include <windows.h>

#include <cstring>

#include "toolkit/win32/system_program.h"

namespace {

using SizeFunction = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using InfoFunction = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

// The three version functions, taken once per process from the System directory's version.dll.
struct VersionLibrary {
    HMODULE module = nullptr;
    SizeFunction getSize = nullptr;
    InfoFunction getInfo = nullptr;
    QueryFunction query = nullptr;

    VersionLibrary() {
        // When the library does not load, the three pointers stay null and IsUsable answers false.
        module = LoadSystemLibrary("version.dll");
        if (module == nullptr) return;
        getSize = reinterpret_cast<SizeFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "GetFileVersionInfoSizeA")));
        getInfo = reinterpret_cast<InfoFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "GetFileVersionInfoA")));
        query = reinterpret_cast<QueryFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "VerQueryValueA")));
    }

    bool IsUsable() const { return getSize && getInfo && query; }
};

// The local static is built at the first call, so the library is loaded only when a version is
// first asked for.
const VersionLibrary& Library() {
    static const VersionLibrary library;
    return library;
}

}  // namespace

bool IsGreaterVersion(const FileVersion& a, const FileVersion& b) {
    if (a.major != b.major) return a.major > b.major;
    if (a.minor != b.minor) return a.minor > b.minor;
    if (a.third != b.third) return a.third > b.third;
    return a.fourth > b.fourth;
}

bool VersionInfo::Load(const char* path) {
    // Dropped first, so that a failed load never leaves the block of an earlier file behind.
    block_.reset();
    const VersionLibrary& library = Library();
    if (!library.IsUsable()) return false;
    DWORD handle = 0;
    DWORD size = library.getSize(path, &handle);
    if (size == 0) return false;
    // The block is zero-filled and one byte longer than the reported size, so a zero byte follows
    // the data.
    block_.reset(new unsigned char[size + 1]());
    if (!library.getInfo(path, handle, size, block_.get())) {
        block_.reset();
        return false;
    }
    return true;
}

bool VersionInfo::GetFileVersion(FileVersion* version) const {
    // A block exists only after Load found the library usable, so the query pointer below needs no
    // check of its own.
    if (!block_) return false;
    void* data = nullptr;
    UINT length = 0;
    char root[] = "\\";
    if (!Library().query(block_.get(), root, &data, &length)) return false;
    if (data == nullptr || length < sizeof(VS_FIXEDFILEINFO)) return false;
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, data, sizeof fixed);
    // Each 32-bit half holds two parts, the higher one first: 0x0004000A gives major 4 and minor
    // 10.
    version->major = HIWORD(fixed.dwFileVersionMS);
    version->minor = LOWORD(fixed.dwFileVersionMS);
    version->third = HIWORD(fixed.dwFileVersionLS);
    version->fourth = LOWORD(fixed.dwFileVersionLS);
    return true;
}

bool VersionInfo::IsNewerThan(const VersionInfo& other) const {
    FileVersion mine;
    FileVersion theirs;
    // A missing version on either side gives false, so false does not mean that the other file is
    // newer.
    if (!GetFileVersion(&mine) || !other.GetFileVersion(&theirs)) return false;
    return IsGreaterVersion(mine, theirs);
}
