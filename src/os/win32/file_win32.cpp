// Open files and file status through the Win32 API.
#include <windows.h>

#include <sys/stat.h>

#include <cstddef>
#include <memory>

#include "os/os.h"

namespace os {

namespace {

// FILETIME ticks (100 ns since 1601) at 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;

std::int64_t FileTimeToUnix(const FILETIME& ft) {
    // The low half is unsigned, so it joins the shifted high half without spreading a sign bit.
    // The division drops fractions: 15000000 ticks after the epoch give 1 second.
    std::int64_t ticks = (static_cast<std::int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return (ticks - kUnixEpochTicks) / 10000000LL;
}

// The inverse of FileTimeToUnix for whole seconds; the result has no fraction of a second.
FILETIME UnixToFileTime(std::int64_t seconds) {
    std::int64_t ticks = seconds * 10000000LL + kUnixEpochTicks;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// What ntdll offers on every Windows NT (Windows 95 has neither call): NtSetInformationFile
// renames a file through a handle, and NtQueryInformationFile reads its attributes without the
// volume query that GetFileInformationByHandle makes (a round trip to another process under
// Wine). The status block and the information classes as the system lays them out.
struct IoStatusBlock {
    ULONG_PTR status;
    ULONG_PTR information;
};
struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
};
struct BasicInformation {
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    ULONG fileAttributes;
};
using FileInformationCall = LONG(WINAPI*)(HANDLE, IoStatusBlock*, void*, ULONG, int);
constexpr int kFileBasicInformation = 4;
constexpr int kFileRenameInformation = 10;
constexpr LONG kStatusObjectNameCollision = static_cast<LONG>(0xC0000035);

FileInformationCall NtdllCall(const char* name) {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll == nullptr ? nullptr
                            : reinterpret_cast<FileInformationCall>(
                                  reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
}

FileInformationCall RenameThroughHandle() {
    static const FileInformationCall function = NtdllCall("NtSetInformationFile");
    return function;
}

FileInformationCall QueryThroughHandle() {
    static const FileInformationCall function = NtdllCall("NtQueryInformationFile");
    return function;
}

}  // namespace

FileHandle OpenFile(const char* path, OpenMode mode, ErrorCode* error) {
    DWORD access = GENERIC_READ;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    DWORD disposition = OPEN_EXISTING;
    if (mode == OpenMode::ReadWriteShared) {
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
    } else if (mode != OpenMode::ReadShared) {
        access = GENERIC_READ | GENERIC_WRITE;
        share = 0;
        disposition = mode == OpenMode::CreateExclusive ? CREATE_NEW : CREATE_ALWAYS;
        // A file made exclusively may be renamed through its handle (RenameOpenFile).
        if (mode == OpenMode::CreateExclusive && RenameThroughHandle() != nullptr) access |= DELETE;
    }
    HANDLE h =
        CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = static_cast<ErrorCode>(GetLastError());
        return kNoFile;
    }
    return reinterpret_cast<FileHandle>(h);
}

long ReadFile(FileHandle file, void* buffer, unsigned long count, ErrorCode* error) {
    DWORD got = 0;
    // The leading :: selects the Win32 function over the one of the same name in this namespace.
    // One call is made, so the result may be below count.
    if (!::ReadFile(reinterpret_cast<HANDLE>(file), buffer, count, &got, nullptr)) {
        DWORD code = GetLastError();
        // Both codes count as the end of the data and not as errors; the second is what a pipe
        // gives once its writing end is closed.
        if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) return 0;
        *error = static_cast<ErrorCode>(code);
        return -1;
    }
    return static_cast<long>(got);
}

bool WriteFile(FileHandle file, const void* buffer, unsigned long count, ErrorCode* error) {
    const auto* in = static_cast<const char*>(buffer);
    while (count > 0) {
        DWORD put = 0;
        if (!::WriteFile(reinterpret_cast<HANDLE>(file), in, count, &put, nullptr)) {
            *error = static_cast<ErrorCode>(GetLastError());
            return false;
        }
        // A call that succeeds without writing anything would keep this loop running forever, so
        // it is reported as a full disk.
        if (put == 0) {
            *error = ERROR_DISK_FULL;
            return false;
        }
        in += put;
        count -= put;
    }
    return true;
}

bool CloseFile(FileHandle file, ErrorCode* error) {
    if (!CloseHandle(reinterpret_cast<HANDLE>(file))) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    return true;
}

bool SeekFile(FileHandle file, std::uint64_t offset, ErrorCode* error) {
    LONG high = static_cast<LONG>(offset >> 32);
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(reinterpret_cast<HANDLE>(file),
                               static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    return true;
}

bool WriteFileAt(FileHandle file, unsigned long offset, const void* buffer, unsigned long count,
                 FileEnd end, ErrorCode* error) {
    HANDLE h = reinterpret_cast<HANDLE>(file);
    FILETIME before;
    // Read before anything is written, for the comparison at the end. If it fails, the time step
    // is skipped and the result can still be true.
    bool haveBefore = GetFileTime(h, nullptr, nullptr, &before) != 0;
    // This moves the handle's own file position, which ends up behind the written bytes. The
    // offset is passed as a signed LONG without a high part, so it has to stay below 2 GB.
    if (SetFilePointer(h, static_cast<LONG>(offset), nullptr, FILE_BEGIN) ==
        INVALID_SET_FILE_POINTER) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    // This is the function above, not the Win32 call, so it either writes all bytes or has already
    // set *error.
    if (!WriteFile(file, buffer, count, error)) return false;
    // SetEndOfFile cuts the file at the current position, so it has to follow the write directly:
    // 20 bytes at offset 100 leave 120 bytes.
    if (end == FileEnd::AfterWrite && !SetEndOfFile(h)) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    FILETIME after;
    if (haveBefore && GetFileTime(h, nullptr, nullptr, &after) &&
        CompareFileTime(&after, &before) <= 0) {
        // Still the old stamp: one tick (100 ns) later.
        ULARGE_INTEGER ticks;
        // The two halves are joined for the addition so that it can carry: a low part of
        // 0xFFFFFFFF becomes 0 and the high part grows by one.
        ticks.LowPart = before.dwLowDateTime;
        ticks.HighPart = before.dwHighDateTime;
        ticks.QuadPart += 1;
        after.dwLowDateTime = ticks.LowPart;
        after.dwHighDateTime = ticks.HighPart;
        if (!SetFileTime(h, nullptr, nullptr, &after)) {
            *error = static_cast<ErrorCode>(GetLastError());
            return false;
        }
    }
    return true;
}

bool GetFileStatus(const char* path, FileStatus* status, ErrorCode* error) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Asks by name without opening a handle, so it also answers for a file that is held open
    // without sharing.
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    status->modified = FileTimeToUnix(data.ftLastWriteTime);
    status->size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // Passed on unmasked, so bits outside the kAttr values can appear.
    status->attributes = data.dwFileAttributes;
    return true;
}

bool SetFileTimeAndAttributes(const char* path, std::int64_t modified, std::uint32_t attributes,
                              ErrorCode* error) {
    // Only what differs is written: each call by name is a round trip under Wine, and a file
    // stamped through its handle before the close already has its time.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    // Follows the attributes the file has at each point of this function, so that the last step
    // can tell whether a write is still needed.
    DWORD current = data.dwFileAttributes;
    FILETIME ft = UnixToFileTime(modified);
    // Compares full ticks, not seconds: a file stamped at 5.5 s differs from a wanted 5 s and is
    // stamped again.
    if (CompareFileTime(&data.ftLastWriteTime, &ft) != 0) {
        // Clear a read-only bit first, so that the time can be written.
        if (current & FILE_ATTRIBUTE_READONLY) {
            if (!SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL)) {
                *error = static_cast<ErrorCode>(GetLastError());
                return false;
            }
            current = FILE_ATTRIBUTE_NORMAL;
        }
        // FILE_WRITE_ATTRIBUTES is all that SetFileTime needs, so the file is not opened for
        // writing its data.
        HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            *error = static_cast<ErrorCode>(GetLastError());
            return false;
        }
        BOOL timed = SetFileTime(h, nullptr, nullptr, &ft);
        // Taken before CloseHandle, which may replace the thread's last error. It is used only
        // when SetFileTime failed.
        DWORD timeError = GetLastError();
        CloseHandle(h);
        if (!timed) {
            *error = static_cast<ErrorCode>(timeError);
            return false;
        }
    }
    DWORD bits = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    // FILE_ATTRIBUTE_NORMAL is valid only by itself, so it stands in when no other bit remains:
    // 0x80 is masked to 0 and becomes 0x80 again, while 0x21 stays 0x21. If read-only was cleared
    // above, current is 0x80, so the wanted 0x21 differs and is written back.
    DWORD wanted = bits ? bits : FILE_ATTRIBUTE_NORMAL;
    if (current != wanted && !SetFileAttributesA(path, wanted)) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    return true;
}

bool SetReadOnly(const char* path, bool readOnly, ErrorCode* error) {
    DWORD current = GetFileAttributesA(path);
    if (current == INVALID_FILE_ATTRIBUTES) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    DWORD wanted =
        readOnly ? current | FILE_ATTRIBUTE_READONLY : current & ~FILE_ATTRIBUTE_READONLY;
    // Nothing is written when the bit already has the wanted state.
    if (wanted == current) return true;
    // Clearing the bit of a file whose only attribute was read-only leaves 0, which has to be
    // written as FILE_ATTRIBUTE_NORMAL.
    if (wanted == 0) wanted = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileAttributesA(path, wanted)) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    return true;
}

// The two null arguments leave the creation and access times as they are.
bool SetOpenFileTime(FileHandle file, std::int64_t modified, ErrorCode* error) {
    FILETIME ft = UnixToFileTime(modified);
    if (!SetFileTime(reinterpret_cast<HANDLE>(file), nullptr, nullptr, &ft)) {
        *error = static_cast<ErrorCode>(GetLastError());
        return false;
    }
    return true;
}

bool OpenFileHasAttributes(FileHandle file, std::uint32_t attributes) {
    FileInformationCall query = QueryThroughHandle();
    if (query == nullptr) return false;
    BasicInformation info = {};
    IoStatusBlock status = {};
    if (query(reinterpret_cast<HANDLE>(file), &status, &info, sizeof info, kFileBasicInformation) !=
        0)
        return false;
    // The comparison SetFileTimeAndAttributes makes before it writes the bits.
    DWORD bits = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    return info.fileAttributes == (bits ? bits : FILE_ATTRIBUTE_NORMAL);
}

RenameResult RenameOpenFile(FileHandle file, const char* to) {
    FileInformationCall setInformation = RenameThroughHandle();
    if (setInformation == nullptr) return RenameResult::notDone;
    // The name as the file functions take it, made full (as they do) and given the prefix of the
    // system's own names.
    const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
    int wideLength = MultiByteToWideChar(codePage, 0, to, -1, nullptr, 0);
    if (wideLength <= 0) return RenameResult::notDone;
    std::unique_ptr<WCHAR[]> wide(new WCHAR[wideLength]);
    MultiByteToWideChar(codePage, 0, to, -1, wide.get(), wideLength);
    DWORD fullLength = GetFullPathNameW(wide.get(), 0, nullptr, nullptr);
    if (fullLength == 0) return RenameResult::notDone;
    std::unique_ptr<WCHAR[]> full(new WCHAR[fullLength]);
    DWORD used = GetFullPathNameW(wide.get(), fullLength, full.get(), nullptr);
    if (used == 0 || used >= fullLength || used < 3 || full[1] != L':' || full[2] != L'\\')
        return RenameResult::notDone;
    static const WCHAR kPrefix[] = L"\\??\\";
    const std::size_t prefixLength = sizeof kPrefix / sizeof kPrefix[0] - 1;
    const std::size_t nameBytes = (prefixLength + used) * sizeof(WCHAR);
    std::unique_ptr<unsigned char[]> buffer(
        new unsigned char[offsetof(RenameInformation, fileName) + nameBytes]());
    auto* info = reinterpret_cast<RenameInformation*>(buffer.get());
    info->replaceIfExists = FALSE;
    info->rootDirectory = nullptr;
    info->fileNameLength = static_cast<ULONG>(nameBytes);
    CopyMemory(info->fileName, kPrefix, prefixLength * sizeof(WCHAR));
    CopyMemory(info->fileName + prefixLength, full.get(), used * sizeof(WCHAR));
    IoStatusBlock status = {};
    LONG result =
        setInformation(reinterpret_cast<HANDLE>(file), &status, info,
                       static_cast<ULONG>(offsetof(RenameInformation, fileName) + nameBytes),
                       kFileRenameInformation);
    if (result == 0) return RenameResult::renamed;
    return result == kStatusObjectNameCollision ? RenameResult::nameTaken : RenameResult::notDone;
}

// A result of 0 stands for failure as well as for a time stamp of exactly 1970-01-01 UTC.
std::int32_t StatModifiedTime(const char* path) {
    struct _stat st;
    if (_stat(path, &st) != 0) return 0;
    return static_cast<std::int32_t>(st.st_mtime);
}

// The host mapping is the identity on Windows.
void MapDrive(char, const std::string&) {}
void UnmapAllDrives() {}
// A null path becomes an empty string, since std::string cannot be built from a null pointer.
std::string ToHostPath(const char* path) {
    return path ? path : "";
}
std::string FromHostPath(const std::string& hostPath) {
    return hostPath;
}
void SetDoubleByteCodePage(bool) {}

}  // namespace os
