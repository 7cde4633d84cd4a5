/*
 * Holds a path as one string and edits it by splitting it into four parts, changing some of them
 * and composing the text again. The edits end in Assign, which checks the length before it touches
 * the text, so a refused edit leaves the old path in place. The starting points fetch a folder
 * through the os functions and bring it into directory form with the same edits. The file-system
 * calls pass the text, or the folder cut from it, on to os. DirectoryExists works by changing the
 * process's current directory, and MakeDirectory can do so through it.
 */
#include "paths/install_path.h"

#include <utility>

#include "paths/path_text.h"
#include "toolkit/exceptions.h"

namespace {

// SplitPath fills the drive as a bare letter, the directory without its trailing backslash (except
// a root) and the extension without its dot. The setters may store a part with its backslash or
// dot, since ComposePath adds these only where they are missing.
struct PathParts {
    std::string drive;
    std::string directory;
    std::string baseName;
    std::string extension;
};

bool IsLead(const std::string& text, std::size_t i) {
    // A lead byte at the very end has no second half and counts as an ordinary character, so a
    // scan that steps by two never passes the end of the text.
    return os::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
}

// '/' becomes '\'. A '/' is never the second byte of a double-byte character, but the scan skips
// those anyway so that the rule reads the same everywhere.
std::string WithBackslashes(std::string text) {
    for (std::size_t i = 0; i < text.size();) {
        if (IsLead(text, i)) {
            i += 2;
            continue;
        }
        if (text[i] == '/') text[i] = '\\';
        ++i;
    }
    return text;
}

// Splits the text after `start` (the end of the drive) into directory, base name and extension.
void SplitRest(const std::string& text, std::size_t start, PathParts* parts) {
    std::size_t lastSeparator = std::string::npos;
    std::size_t lastDot = std::string::npos;
    for (std::size_t i = start; i < text.size();) {
        if (IsLead(text, i)) {
            i += 2;
            continue;
        }
        if (text[i] == '\\' || text[i] == '/') {
            lastSeparator = i;
            // A dot seen before a separator belongs to a folder name. In C:\A.B\README the dot at
            // 4 is forgotten at the separator at 6, which gives directory \A.B, base name README
            // and no extension.
            lastDot = std::string::npos;
        } else if (text[i] == '.') {
            lastDot = i;
        }
        ++i;
    }
    std::size_t nameStart = start;
    if (lastSeparator != std::string::npos) {
        // The last separator is included in the piece and then stripped, so that a root keeps its
        // single backslash instead of becoming empty, which would mean no directory at all.
        parts->directory = WithBackslashes(text.substr(start, lastSeparator + 1 - start));
        StripTrailingBackslash(parts->directory);
        nameStart = lastSeparator + 1;
    }
    // The last dot decides: A.TAR.GZ gives A.TAR and GZ, and .INI gives an empty base name with
    // extension INI. A name that ends in a dot has an empty extension, so composing it again drops
    // the dot.
    if (lastDot != std::string::npos) {
        parts->baseName = text.substr(nameStart, lastDot - nameStart);
        parts->extension = text.substr(lastDot + 1);
    } else {
        parts->baseName = text.substr(nameStart);
    }
}

PathParts SplitPath(const std::string& text) {
    PathParts parts;
    std::size_t start = 0;
    // The lead byte test keeps a double-byte character from being taken for a drive letter.
    if (text.size() >= 2 && text[1] == ':' && !IsLead(text, 0)) {
        parts.drive = text.substr(0, 1);
        start = 2;
    }
    SplitRest(text, start, &parts);
    return parts;
}

std::string ComposePath(const char* drive, const char* directory, const char* baseName,
                        const char* extension) {
    std::string text;
    if (drive && *drive) {
        text += drive[0];
        text += ':';
    }
    if (directory && *directory) {
        std::string dir = directory;
        text += dir;
        // A root directory, or one that a setter has already closed with a backslash, must not get
        // a second one.
        if (!EndsWithChar(dir, '\\') && !EndsWithChar(dir, '/')) text += '\\';
    }
    if (baseName) text += baseName;
    if (extension && *extension) {
        if (extension[0] != '.') text += '.';
        text += extension;
    }
    return text;
}

std::string ComposePath(const PathParts& parts) {
    return ComposePath(parts.drive.c_str(), parts.directory.c_str(), parts.baseName.c_str(),
                       parts.extension.c_str());
}

bool HasWildcards(const std::string& text) {
    // A plain byte search is enough, since neither character occurs as the second byte of a
    // double-byte character in the Windows ANSI code pages.
    return text.find_first_of("*?") != std::string::npos;
}

}  // namespace

// ---- Construction and assignment ----------------------------------------------------------------

InstallPath::InstallPath(const char* text) : text_(text ? text : "") {}

InstallPath::InstallPath(const std::string& text) : text_(text) {}

InstallPath::InstallPath(PathKind kind) {
    // The results of the SetTo... calls are not passed on; a caller sees a failure only by the
    // path being empty.
    switch (kind) {
        case PathKind::CurrentDirectory:
            SetToCurrentDirectory();
            break;
        case PathKind::WindowsDirectory:
            SetToWindowsDirectory();
            break;
        case PathKind::SystemDirectory:
            SetToSystemDirectory();
            break;
        case PathKind::ModuleDirectory:
            SetToModuleDirectory();
            break;
        case PathKind::TempDirectory:
            SetToTempDirectory();
            break;
    }
}

InstallPath& InstallPath::operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
}

InstallPath& InstallPath::operator=(const std::string& text) {
    text_ = text;
    return *this;
}

bool InstallPath::Assign(std::string text) {
    // The check comes before the move, so a refused text leaves the path as it was. The edits rely
    // on this and do no undoing of their own.
    if (text.size() > kMaxPathLength) return false;
    text_ = std::move(text);
    return true;
}

// ---- Parts
// ----------------------------------------------------------------------------------------

void InstallPath::Split(std::string* drive, std::string* directory, std::string* baseName,
                        std::string* extension) const {
    PathParts parts = SplitPath(text_);
    if (drive) *drive = parts.drive;
    if (directory) *directory = parts.directory;
    if (baseName) *baseName = parts.baseName;
    if (extension) *extension = parts.extension;
}

bool InstallPath::MakePath(const char* drive, const char* directory, const char* baseName,
                           const char* extension) {
    return Assign(ComposePath(drive, directory, baseName, extension));
}

std::string InstallPath::GetDrive() const {
    return SplitPath(text_).drive;
}

std::string InstallPath::GetDirectory() const {
    PathParts parts = SplitPath(text_);
    // Without a drive letter, as in a relative or a \\server\share path, the result is empty, and
    // DirectoryExists and RemoveDir then return false without calling the system.
    if (parts.drive.empty()) return std::string();
    return parts.drive + ":" + parts.directory;
}

std::string InstallPath::GetDirPart() const {
    return SplitPath(text_).directory;
}

std::string InstallPath::GetFileName() const {
    PathParts parts = SplitPath(text_);
    if (parts.extension.empty()) return parts.baseName;
    return parts.baseName + "." + parts.extension;
}

// ---- Editing
// --------------------------------------------------------------------------------------

bool InstallPath::SetDrive(char letter) {
    PathParts parts = SplitPath(text_);
    parts.drive = letter ? std::string(1, letter) : std::string();
    return Assign(ComposePath(parts));
}

bool InstallPath::SetDirPart(const std::string& directory) {
    PathParts parts = SplitPath(text_);
    parts.directory = WithBackslashes(directory);
    // An empty directory becomes a single backslash here, and the next call finds that one and
    // adds nothing. PopDirectory relies on this to end at the root.
    EnsureLeadingBackslash(parts.directory);
    EnsureTrailingBackslash(parts.directory);
    return Assign(ComposePath(parts));
}

bool InstallPath::SetDirectory(const std::string& directory) {
    std::string full = WithBackslashes(directory);
    EnsureTrailingBackslash(full);
    PathParts given = SplitPath(full);
    PathParts parts = SplitPath(text_);
    // The drive is replaced even when the given directory has none, which removes the old one. The
    // file name of the path is kept.
    parts.drive = given.drive;
    parts.directory = given.directory;
    return Assign(ComposePath(parts));
}

bool InstallPath::SetBaseName(const std::string& baseName) {
    PathParts parts = SplitPath(text_);
    parts.baseName = baseName;
    return Assign(ComposePath(parts));
}

bool InstallPath::SetExtension(const std::string& extension) {
    PathParts parts = SplitPath(text_);
    parts.extension = extension;
    return Assign(ComposePath(parts));
}

bool InstallPath::SetFileName(const std::string& fileName) {
    // The name's own base name and extension; a folder in front of it (never meant) is dropped.
    PathParts name;
    // Splitting from 0 skips the drive test, so a colon in the name stays part of the base name.
    SplitRest(fileName, 0, &name);
    PathParts parts = SplitPath(text_);
    parts.baseName = name.baseName;
    parts.extension = name.extension;
    return Assign(ComposePath(parts));
}

bool InstallPath::AppendDirectory(const std::string& relative) {
    if (relative.empty()) return true;
    std::string tail = WithBackslashes(relative);
    StripLeadingBackslash(tail);
    EnsureTrailingBackslash(tail);
    PathParts parts = SplitPath(text_);
    EnsureTrailingBackslash(parts.directory);
    parts.directory += tail;
    return Assign(ComposePath(parts));
}

bool InstallPath::PopDirectory(std::string* removed) {
    std::string directory = GetDirPart();
    StripTrailingBackslash(directory);
    if (directory.empty()) return true;
    // For \APPS\TOOL the last backslash is at 5: the removed piece is \TOOL, stripped to TOOL, and
    // the directory shrinks to \APPS. For a root it is at 0, the piece stays a single backslash
    // and the directory shrinks to nothing, which SetDirPart turns into the root again.
    std::size_t last = FindLastChar(directory, '\\');
    if (removed) {
        *removed = directory.substr(last == std::string::npos ? 0 : last);
        StripLeadingBackslash(*removed);
    }
    if (last != std::string::npos) directory.resize(last);
    return SetDirPart(directory);
}

// ---- Starting points
// ------------------------------------------------------------------------------

namespace {

// Empties the path and gives it the directory form of `folder`; false (and an empty path) when the
// folder is unknown or too long.
bool SetToFolder(InstallPath& path, const std::string& folder) {
    // SetDirectory keeps the file name, so the old text has to go first. It also means that a
    // refused folder leaves an empty path rather than the former one.
    path.Empty();
    if (folder.empty()) return false;
    if (!path.SetDirectory(folder)) return false;
    return true;
}

}  // namespace

bool InstallPath::SetToCurrentDirectory() {
    return SetToFolder(*this, os::CurrentDirectory());
}

bool InstallPath::SetToWindowsDirectory() {
    return SetToFolder(*this, os::WindowsDirectory());
}

bool InstallPath::SetToSystemDirectory() {
    return SetToFolder(*this, os::SystemDirectory());
}

bool InstallPath::SetToTempDirectory() {
    Empty();
    std::string folder = os::TempDirectory();
    if (folder.empty() || !Assign(folder)) return false;
    // The folder arrives with a trailing backslash, so the split finds no file name to lose;
    // composing it again turns any '/' into a backslash.
    if (SetFileName("")) return true;
    Empty();
    return false;
}

bool InstallPath::SetToModuleFile() {
    Empty();
    std::string file = os::ModuleFileName();
    return !file.empty() && Assign(file);
}

bool InstallPath::SetToModuleDirectory() {
    if (!SetToModuleFile()) return false;
    // An empty name drops the program's own: C:\APPS\SETUP.EXE becomes C:\APPS\.
    if (SetFileName("")) return true;
    Empty();
    return false;
}

bool InstallPath::SetToRootDirectory() {
    PathParts parts = SplitPath(text_);
    // The drive is left alone; a path without one becomes a single backslash.
    parts.directory = "\\";
    parts.baseName.clear();
    parts.extension.clear();
    return Assign(ComposePath(parts));
}

// ---- File-system queries and actions
// --------------------------------------------------------------

bool InstallPath::Exists() const {
    return !HasWildcards(text_) && os::FileExists(text_.c_str());
}

bool InstallPath::DirectoryExists() const {
    std::string directory = GetDirectory();
    // A success leaves the process in this folder, and Windows does not remove a directory that is
    // a process's current one. Move elsewhere before calling RemoveDir on it. The file name of the
    // path plays no part.
    return !directory.empty() && os::ChangeDirectory(directory.c_str());
}

std::int32_t InstallPath::GetModifiedTime() const {
    if (HasWildcards(text_)) return 0;
    return os::StatModifiedTime(text_.c_str());
}

bool InstallPath::HasSubdirectory() const {
    // The search works on a copy because FindFirst replaces the text with the entry it finds.
    InstallPath pattern(*this);
    return pattern.SetFileName("*.*") && pattern.FindFirst(kDirectoryAttribute);
}

bool InstallPath::AttributesMatch(std::uint32_t mask, std::uint32_t attributes) {
    // Mask 0 needs its own rule, as it shares no bit with anything. Otherwise mask 0x10 takes
    // attributes 0x11, while mask 0x01 refuses them: bit 0x01 is shared, but the directory bits
    // differ.
    if (mask == 0) return (attributes & kDirectoryAttribute) == 0;
    return (mask & attributes) != 0 &&
           (mask & kDirectoryAttribute) == (attributes & kDirectoryAttribute);
}

bool InstallPath::FindFirst(std::uint32_t mask) {
    os::FindData entry;
    os::SearchHandle search = os::FindFirst(text_.c_str(), &entry);
    if (search == os::kNoSearch) return false;
    bool wantDirectories = (mask & kDirectoryAttribute) != 0;
    bool found = false;
    do {
        // In a do-while loop, continue jumps to the condition, so a skipped entry still moves the
        // search on through FindNext.
        if (!AttributesMatch(mask, entry.attributes)) continue;
        if (wantDirectories && (entry.name.empty() || entry.name[0] == '.')) continue;
        // Each candidate starts from the unchanged pattern, because the text is not replaced until
        // an entry is accepted.
        InstallPath candidate(text_);
        if (wantDirectories) StripTrailingBackslash(candidate.text_);
        if (!candidate.SetFileName(entry.name)) continue;
        std::string text = candidate.text_;
        // The backslash comes after SetFileName's length check, so Assign has to check again: a
        // directory of 259 characters passes the first and, at 260, fails the second.
        if (wantDirectories) text += '\\';
        // An entry whose full path would be too long cannot be named; the search goes on.
        found = Assign(std::move(text));
    } while (!found && os::FindNext(search, &entry));
    os::FindClose(search);
    return found;
}

bool InstallPath::Remove() const {
    return os::RemoveFile(text_.c_str());
}

bool InstallPath::Rename(const std::string& newPath) const {
    return os::RenameFile(text_.c_str(), newPath.c_str());
}

bool InstallPath::RemoveDir() const {
    std::string directory = GetDirectory();
    return !directory.empty() && os::RemoveDirectory(directory.c_str());
}

bool InstallPath::MakeDirectory(bool withParents) const {
    std::string target = WithBackslashes(text_);
    // The new folder is the last component of the text itself, so the backslash of the directory
    // form has to go before the folder is created and before its parent is cut off.
    StripTrailingBackslash(target);
    if (os::MakeDirectory(target.c_str())) return true;
    // Creation also fails when the folder is already there, and this tells that case apart. It
    // makes the existing folder the current directory.
    if (DirectoryExists()) return true;
    if (!withParents) return false;
    std::size_t last = FindLastChar(target, '\\');
    if (last == std::string::npos) return false;
    InstallPath parent(target.substr(0, last));
    if (!parent.MakeDirectory(true)) return false;
    return MakeDirectory(false);
}

void InstallPath::EnsureDirectory(bool withParents) const {
    // LastErrno still holds the cause of the last failed creation, even though DirectoryExists has
    // called the C library since.
    if (!MakeDirectory(withParents)) CFileException::ThrowErrno(os::LastErrno());
}

bool InstallPath::MakeRandomName(bool mustNotExist, int tries) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        // The folder and the extension stay. Every drawn name has eight digits, so if one makes
        // the path too long, further tries would fail as well.
        if (!SetBaseName(RandomHexName(8))) return false;
        if (!mustNotExist || !Exists()) return true;
    }
    return false;
}
