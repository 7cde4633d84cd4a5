// InstallPath: the path value type of the setup. It holds a DOS/Windows path as text, edits its
// four parts (drive letter, directory, base name, extension) and answers a few file-system
// questions.
//
// Directory form: a path that names a directory is held as drive, colon, directory and a trailing
// backslash with an empty file name (C:\APPS\TOOL\, or C:\ for a root). Every operation that sets
// a directory produces this form.
//
// Text rules:
// - The text is a byte string in the system's ANSI code page. Splitting and composing never take
// the
//   second byte of a double-byte character for a separator or a dot (os::IsLeadByte).
// - Both '\' and '/' are separators when a path is split; the directory that Split returns and
// every
//   edited path use '\' only.
// - Nothing changes letter case and nothing compares paths.
//
// Length limit: a path has at most kMaxPathLength (259) characters, the platform's maximum. An
// editing operation (MakePath, the Set... operations, AppendDirectory, PopDirectory) whose result
// would be longer leaves the path unchanged and returns false; otherwise it returns true. The
// SetTo... starting points leave the path empty and return false when the folder is unknown or too
// long. A path is never cut short, so it never silently names something else. Text given to the
// constructor or to an assignment is taken unchanged; the platform calls refuse it if it is too
// long. The parts that Split and the Get... operations return are never cut either.
//
// File-system queries answer true or false and never throw; only EnsureDirectory throws.
#pragma once

#include <cstdint>
#include <string>

#include "os/os.h"

// The starting folder of the constructor that takes a kind.
enum class PathKind : int {
    CurrentDirectory = 0,
    WindowsDirectory = 1,
    SystemDirectory = 2,
    ModuleDirectory = 3,
    TempDirectory = 4,
};

class InstallPath {
  public:
    static constexpr std::size_t kMaxPathLength = 259;
    // Attribute bit of FindFirst's mask and of found entries that marks a directory.
    static constexpr std::uint32_t kDirectoryAttribute = 0x10;

    InstallPath() = default;
    InstallPath(const InstallPath& other) = default;
    // A null text gives an empty path.
    InstallPath(const char* text);  // NOLINT(google-explicit-constructor): a path is its text
    InstallPath(const std::string& text);  // NOLINT(google-explicit-constructor)
    // Starts at the folder the kind names; any other value leaves the text empty.
    explicit InstallPath(PathKind kind);

    InstallPath& operator=(const InstallPath& other) = default;
    InstallPath& operator=(const char* text);
    InstallPath& operator=(const std::string& text);

    // The path text, valid while the object lives and is not changed.
    operator const char*() const { return text_.c_str(); }  // NOLINT(google-explicit-constructor)
    const std::string& Text() const { return text_; }
    bool IsEmpty() const { return text_.empty(); }

    // ---- Parts (no file-system access) --------------------------------------------------------

    // Any out-string may be null. Drive: the bare letter (C) or empty. Directory: the text after
    // the drive up to the last separator, without one trailing backslash unless it is the root's
    // single backslash. Extension: after the last dot that follows the last separator, without the
    // dot. Base name: between directory and extension.
    void Split(std::string* drive, std::string* directory = nullptr,
               std::string* baseName = nullptr, std::string* extension = nullptr) const;
    // Composes the text from its parts; a null or empty part is absent. Writes the drive's first
    // character and a colon, the directory and a backslash unless it ends with '\' or '/', the base
    // name, and a dot (unless the extension starts with one) and the extension.
    bool MakePath(const char* drive, const char* directory, const char* baseName,
                  const char* extension);

    // The drive letter without colon, or empty.
    std::string GetDrive() const;
    void GetDrive(std::string* out) const { *out = GetDrive(); }
    // Drive, colon and directory part (C:\APPS\TOOL, or C:\ for a root); empty without a drive.
    std::string GetDirectory() const;
    void GetDirectory(std::string* out) const { *out = GetDirectory(); }
    // The directory part without drive and trailing backslash (\APPS\TOOL, or \ for a root).
    std::string GetDirPart() const;
    void GetDirPart(std::string* out) const { *out = GetDirPart(); }
    // Base name, and a dot and the extension when there is one.
    std::string GetFileName() const;
    void GetFileName(std::string* out) const { *out = GetFileName(); }

    // ---- Editing (each returns false and changes nothing when the result would be too long) ---

    // The drive becomes `letter` (0 removes the drive).
    bool SetDrive(char letter);
    // Directory without drive; a leading and a trailing backslash are added when missing.
    bool SetDirPart(const std::string& directory);
    // Directory with drive (C:\WINDOWS); replaces drive and directory together.
    bool SetDirectory(const std::string& directory);
    bool SetBaseName(const std::string& baseName);
    // With or without its dot.
    bool SetExtension(const std::string& extension);
    // Base name and extension together; an empty name gives the directory form of the folder.
    bool SetFileName(const std::string& fileName);
    // Appends a relative directory to the directory part (C:\APPS\ with TOOL gives C:\APPS\TOOL\).
    // An empty argument changes nothing.
    bool AppendDirectory(const std::string& relative);
    // Removes the last directory component; `removed` (may be null) receives its name. The root
    // stays and gives a single backslash; a path without directory is left as it is, and so is
    // `removed`. C:\APPS\TOOL\README.TXT becomes C:\APPS\README.TXT and gives TOOL.
    bool PopDirectory(std::string* removed = nullptr);
    void Empty() { text_.clear(); }

    // ---- Starting points ----------------------------------------------------------------------

    // Directory form of the process's current directory / the Windows directory / the system
    // directory / the temporary-files folder / the folder of the running program.
    bool SetToCurrentDirectory();
    bool SetToWindowsDirectory();
    bool SetToSystemDirectory();
    bool SetToTempDirectory();
    bool SetToModuleDirectory();
    // The full path of the running program's own file.
    bool SetToModuleFile();
    // The root of the path's drive (C:\), with an empty file name.
    bool SetToRootDirectory();

    // ---- File-system queries and actions ------------------------------------------------------

    // True when the text names a file that can be opened for an existence test; a directory does
    // not count.
    bool Exists() const;
    // Makes the folder that GetDirectory gives the process's current directory; true when that
    // works. The current directory stays there afterwards.
    bool DirectoryExists() const;
    // Last-write time as the C library's stat gives it, or 0 when the file cannot be examined.
    std::int32_t GetModifiedTime() const;
    // True when the folder holds a subdirectory whose name does not begin with a dot.
    bool HasSubdirectory() const;
    // Starts a directory search with the text as pattern and moves to the first entry whose
    // attributes match `mask` (see AttributesMatch; with the directory bit, dot-names are
    // skipped). The found name replaces the file name; a found directory is left in directory
    // form. False when nothing matches (the text is then unchanged). The search is closed before
    // it returns: nothing asks for a further entry.
    bool FindFirst(std::uint32_t mask);
    // Mask 0: the entry is not a directory. Otherwise: mask and attributes share a bit and agree
    // on the directory bit.
    static bool AttributesMatch(std::uint32_t mask, std::uint32_t attributes);

    bool Remove() const;
    // Renames or moves the file to `newPath`; fails when `newPath` exists.
    bool Rename(const std::string& newPath) const;
    // Removes the (empty) directory that GetDirectory names.
    bool RemoveDir() const;
    // Creates the directory the text names (a path in directory form); with `withParents` the
    // missing folders above it too. True also when the directory exists already.
    bool MakeDirectory(bool withParents) const;
    // MakeDirectory; throws CFileException (cause from the C library's errno, no file name) when
    // that fails.
    void EnsureDirectory(bool withParents) const;
    // Gives the path an eight-digit random hexadecimal base name (RandomHexName). Without
    // `mustNotExist` the first name is taken; with it, up to `tries` names are drawn until one
    // names no existing file (false when none does: the path keeps the last name tried). Zero
    // tries: false, path unchanged.
    bool MakeRandomName(bool mustNotExist, int tries);

    // Paths are not compared: through the text conversion == would compare pointers.
    friend bool operator==(const InstallPath&, const InstallPath&) = delete;
    friend bool operator==(const InstallPath&, const char*) = delete;
    friend bool operator==(const char*, const InstallPath&) = delete;
    friend bool operator!=(const InstallPath&, const InstallPath&) = delete;
    friend bool operator!=(const InstallPath&, const char*) = delete;
    friend bool operator!=(const char*, const InstallPath&) = delete;

  private:
    bool Assign(std::string text);

    std::string text_;
};
