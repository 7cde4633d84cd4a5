// InstallPath: the path value type of the setup. It holds a DOS/Windows path as text and edits its
// four parts (drive letter, directory, base name, extension). It never touches the file system:
// what is done on the disk with a path is in paths/disk_actions.h (namespace disk), so that a call
// that reads or changes the disk says so where it is made.
//
// Directory form: a path that names a directory is held as drive, colon, directory and a trailing
// backslash with an empty file name (C:\APPS\TOOL\, or C:\ for a root). Every operation that sets
// a directory produces this form.
//
// Text rules:
// - The text is a byte string in the system's ANSI code page. Splitting and composing never take
//   the second byte of a double-byte character for a separator or a dot (os::IsLeadByte).
// - Both '\' and '/' are separators when a path is split; the directory that Split returns and
//   every edited path use '\' only.
// - Nothing changes letter case and nothing compares paths.
//
// Length limit: a path has at most kMaxPathLength (259) characters, the platform's maximum. An
// editing operation (MakePath, the Set... operations, AppendDirectory, PopDirectory) whose result
// would be longer leaves the path unchanged and returns false; otherwise it returns true. A path is
// never cut short, so it never silently names something else. Text given to the constructor or to
// an assignment is taken unchanged; the platform calls refuse it if it is too long. The parts that
// Split and the Get... operations return are never cut either.
#pragma once

#include <cstddef>
#include <string>

class InstallPath {
  public:
    static constexpr std::size_t kMaxPathLength = 259;

    InstallPath() = default;
    InstallPath(const InstallPath& other) = default;
    // A null text gives an empty path.
    InstallPath(const char* text);  // NOLINT(google-explicit-constructor): a path is its text
    InstallPath(const std::string& text);  // NOLINT(google-explicit-constructor)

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
    // What GetDirectory gives without the drive: \APPS\TOOL, or \ for a root.
    std::string GetDirectoryWithoutDrive() const;
    void GetDirectoryWithoutDrive(std::string* out) const { *out = GetDirectoryWithoutDrive(); }
    // Base name, and a dot and the extension when there is one.
    std::string GetFileName() const;
    void GetFileName(std::string* out) const { *out = GetFileName(); }

    // ---- Editing (each returns false and changes nothing when the result would be too long) ---

    // The drive becomes `letter` (0 removes the drive).
    bool SetDrive(char letter);
    // Directory without drive; a leading and a trailing backslash are added when missing.
    bool SetDirectoryWithoutDrive(const std::string& directory);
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
    // The root of the path's drive (C:\), with an empty file name.
    bool SetToRootDirectory();
    void Empty() { text_.clear(); }

    // Paths are not compared: through the text conversion == would compare pointers.
    friend bool operator==(const InstallPath&, const InstallPath&) = delete;
    friend bool operator==(const InstallPath&, const char*) = delete;
    friend bool operator==(const char*, const InstallPath&) = delete;
    friend bool operator!=(const InstallPath&, const InstallPath&) = delete;
    friend bool operator!=(const InstallPath&, const char*) = delete;
    friend bool operator!=(const char*, const InstallPath&) = delete;

  private:
    // Takes the text unless it is longer than kMaxPathLength.
    bool Assign(std::string text);

    std::string text_;
};
