// The file-system seam: every call the portable core makes to the platform goes through here.
// Two implementations: win32/ (the Win32 API) and posix/ (a drive-letter table maps C:\... to host
// folders, and '\' becomes '/', so the core's file-system behaviour can be tested natively).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os {

// ---- Open files -------------------------------------------------------------------------------

using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;

enum class OpenMode {
    ReadShared,       // read only; other readers and writers allowed
    CreateTruncate,   // read/write; create or truncate; not shared
    CreateExclusive,  // read/write; create, failing when the file exists; not shared
    ReadWriteShared,  // read/write; create when missing; other readers and writers allowed
};

// A platform error code: a Win32 error code on Windows, an errno value elsewhere.
using ErrorCode = long;

// No mode shares deletion: while a file is open through here it cannot be removed (the posix side
// refuses RemoveFile of it too, as Windows does).
FileHandle OpenFile(const char* path, OpenMode mode, ErrorCode* error);
// Returns the bytes read (0 at end of file) or -1 with *error set.
long ReadFile(FileHandle file, void* buffer, unsigned long count, ErrorCode* error);
// Writes all bytes; false with *error set on failure.
bool WriteFile(FileHandle file, const void* buffer, unsigned long count, ErrorCode* error);
bool CloseFile(FileHandle file, ErrorCode* error);
// Moves the file's position to `offset` bytes from its start; false with *error set on failure.
bool SeekFile(FileHandle file, std::uint64_t offset, ErrorCode* error);
// Appends the whole file to *text; false when it cannot be opened or a read fails (what was read
// before the failure stays appended).
bool ReadWholeFile(const char* path, std::string* text);
// Writes all bytes into an open file at `offset`, leaving the bytes before it as they are; with
// FileEnd::AfterWrite the file then ends after them, with FileEnd::Keep what follows stays. The
// last-write time afterwards differs from the one before even when both fall in the same tick of
// the file system's clock, so that a reader that keeps the file's content by its time stamp
// (Wine's private-profile functions do) reads it again.
enum class FileEnd { Keep, AfterWrite };
bool WriteFileAt(FileHandle file, unsigned long offset, const void* buffer, unsigned long count,
                 FileEnd end, ErrorCode* error);

// ---- File status ------------------------------------------------------------------------------

// Attribute bits as the platform reports them.
enum : std::uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
};

struct FileStatus {
    std::int64_t modified = 0;  // last-write time, seconds since 1970-01-01 UTC
    std::uint64_t size = 0;
    std::uint32_t attributes = 0;
};

bool GetFileStatus(const char* path, FileStatus* status, ErrorCode* error);
// Sets the last-write time and the attribute bits (read-only, hidden, system, archive) of a closed
// file. The posix side keeps only the read-only bit (as the owner's write permission).
bool SetFileTimeAndAttributes(const char* path, std::int64_t modified, std::uint32_t attributes,
                              ErrorCode* error);

// Sets or clears the read-only attribute of a closed file and leaves its other attributes and its
// time as they are.
bool SetReadOnly(const char* path, bool readOnly, ErrorCode* error);

// Sets the last-write time of an open file (written through it, flushed). Where the file system
// would otherwise move the time at the close, it keeps this one.
bool SetOpenFileTime(FileHandle file, std::int64_t modified, ErrorCode* error);
// True when the open file has the attribute bits SetFileTimeAndAttributes would give it for
// `attributes`, so that nothing needs writing by name.
bool OpenFileHasAttributes(FileHandle file, std::uint32_t attributes);

// Last-write time as the C library's stat reports it, or 0 when the file cannot be examined.
std::int32_t StatModifiedTime(const char* path);

// ---- Folders and names ------------------------------------------------------------------------

std::string CurrentDirectory();
std::string WindowsDirectory();
std::string SystemDirectory();
std::string TempDirectory();  // with a trailing separator, as GetTempPathA gives it
std::string ModuleFileName();

// True when a file (not a directory) of that name can be opened for an existence test.
bool FileExists(const char* path);
// The C library's change-directory call; true on success.
bool ChangeDirectory(const char* path);
// The C library's make-directory call; false with the C library's errno left in LastErrno().
bool MakeDirectory(const char* path);
int LastErrno();
bool RemoveDirectory(const char* path);
bool RemoveFile(const char* path);
bool RenameFile(const char* from, const char* to);
// Renames a file that OpenFile opened with CreateExclusive to `to` through its handle, with no
// second open by name; the handle stays open on the file at its new name. Like RenameFile it never
// replaces a file. nameTaken: `to` names a file already. notDone: the rename could not be made
// this way (the system renames no open files, `to` is no full path with a drive letter, or the
// system refused); the caller closes the file and renames it by name.
enum class RenameResult { renamed, nameTaken, notDone };
RenameResult RenameOpenFile(FileHandle file, const char* to);
// Asks the system to delete a file, or an empty folder, when it next starts (MoveFileExA with no
// new name, delayed until the restart); requests are carried out in the order they were made.
// False when the system refuses. The posix side, with no restart to wait for, keeps the requests
// for TakeRestartDeletes.
bool DeleteAtRestart(const char* path);

// Directory search (FindFirstFileA / FindNextFileA).
struct FindData {
    std::string name;
    std::uint32_t attributes = 0;
};
using SearchHandle = std::intptr_t;
constexpr SearchHandle kNoSearch = 0;
SearchHandle FindFirst(const char* pattern, FindData* data);
bool FindNext(SearchHandle search, FindData* data);
void FindClose(SearchHandle search);

// True when the byte is the lead byte of a double-byte character in the system's ANSI code page.
bool IsLeadByte(unsigned char byte);

// ---- Host mapping (posix side; on Windows these are identity operations) ----------------------

// Makes drive letter `letter` stand for the host folder `hostDir`.
void MapDrive(char letter, const std::string& hostDir);
void UnmapAllDrives();
// The host path for a program path (C:\A\B -> <hostDir of C>/A/B).
std::string ToHostPath(const char* path);
// The program path for a host path, through the drive table (or the host path unchanged).
std::string FromHostPath(const std::string& hostPath);
// Overrides a folder query for tests (posix side): 'W' Windows, 'S' System, 'T' Temp, 'M' module
// file.
void SetFolder(char which, const std::string& programPath);
// The paths DeleteAtRestart was given, in order, taken out of the list (posix side; on Windows the
// system keeps them and the list stays empty).
std::vector<std::string> TakeRestartDeletes();
// Simulates a double-byte code page (lead bytes 0x81-0x9F and 0xE0-0xFC, as in code page 932) on
// the posix side, where IsLeadByte is otherwise always false.
void SetDoubleByteCodePage(bool on);

}  // namespace os
