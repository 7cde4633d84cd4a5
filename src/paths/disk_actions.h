// What is done on the disk with an InstallPath: the platform's folders as starting points,
// existence and time queries, directory searches, creating and removing directories, removing and
// renaming files, the process's current directory and free random names. InstallPath itself only
// edits text; every call here goes to the platform (os/os.h).
//
// Queries answer true or false and never throw; only EnsureDirectory throws. Nothing here but
// EnterDirectory changes the process's current directory.
#pragma once

#include <cstdint>
#include <string>

#include "paths/install_path.h"

// The starting folder that StartingFolder gives.
enum class PathKind : int {
    CurrentDirectory = 0,
    WindowsDirectory = 1,
    SystemDirectory = 2,
    ModuleDirectory = 3,
    TempDirectory = 4,
};

namespace disk {

// Attribute bit of FindFirst's mask and of found entries that marks a directory.
constexpr std::uint32_t kDirectoryAttribute = 0x10;

// ---- Starting points --------------------------------------------------------------------------

// Each empties the path and gives it the directory form of the process's current directory / the
// Windows directory / the system directory / the temporary-files folder / the folder of the
// running program; false, with the path left empty, when the folder is unknown or too long.
bool SetToCurrentDirectory(InstallPath& path);
bool SetToWindowsDirectory(InstallPath& path);
bool SetToSystemDirectory(InstallPath& path);
bool SetToTempDirectory(InstallPath& path);
bool SetToModuleDirectory(InstallPath& path);
// The full path of the running program's own file.
bool SetToModuleFile(InstallPath& path);
// The folder the kind names, in directory form; empty when it is unknown, too long, or the value
// is no kind.
InstallPath StartingFolder(PathKind kind);

// ---- Queries ----------------------------------------------------------------------------------

// True when the text names a file that can be opened for an existence test; a directory does not
// count.
bool Exists(const InstallPath& path);
// True when the folder that GetDirectory gives is a directory: the folder itself for a path in
// directory form, the file's folder for a file path. The current directory stays as it is.
bool DirectoryExists(const InstallPath& path);
// Makes the folder that GetDirectory gives the process's current directory (and the current
// directory of its drive); true when that works.
bool EnterDirectory(const InstallPath& path);
// Last-write time as the C library's stat gives it, or 0 when the file cannot be examined.
std::int32_t GetModifiedTime(const InstallPath& path);
// True when the folder holds a subdirectory whose name does not begin with a dot.
bool HasSubdirectory(const InstallPath& path);
// Starts a directory search with the text as pattern and moves to the first entry whose
// attributes match `mask` (see AttributesMatch; with the directory bit, dot-names are skipped).
// The found name replaces the file name; a found directory is left in directory form. False when
// nothing matches (the text is then unchanged). The search is closed before it returns: nothing
// asks for a further entry.
bool FindFirst(InstallPath& pattern, std::uint32_t mask);
// Mask 0: the entry is not a directory. Otherwise: mask and attributes share a bit and agree on
// the directory bit.
bool AttributesMatch(std::uint32_t mask, std::uint32_t attributes);

// ---- Actions ----------------------------------------------------------------------------------

bool Remove(const InstallPath& path);
// Renames or moves the file to `newPath`; fails when `newPath` exists.
bool Rename(const InstallPath& path, const std::string& newPath);
// Removes the (empty) directory that GetDirectory names.
bool RemoveDir(const InstallPath& path);
// Creates the directory the text names (a path in directory form); with `withParents` the missing
// folders above it too. True also when the directory exists already.
bool MakeDirectory(const InstallPath& path, bool withParents);
// MakeDirectory; throws CFileException (cause from the C library's errno, no file name) when that
// fails.
void EnsureDirectory(const InstallPath& path, bool withParents);
// Gives the path an eight-digit random hexadecimal base name (RandomHexName). Without
// `mustNotExist` the first name is taken; with it, up to `tries` names are drawn until one names
// no existing file (false when none does: the path keeps the last name tried). Zero tries: false,
// path unchanged.
bool MakeRandomName(InstallPath& path, bool mustNotExist, int tries);

}  // namespace disk
