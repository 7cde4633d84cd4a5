#include "paths/install_path.h"

#include <utility>

#include "paths/path_text.h"
#include "os/os.h"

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
}  // namespace

// ---- Construction and assignment ----------------------------------------------------------------

InstallPath::InstallPath(const char* text) : text_(text ? text : "") {}

InstallPath::InstallPath(const std::string& text) : text_(text) {}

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

// ---- Parts ------------------------------------------------------------------------------------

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

std::string InstallPath::GetDirectoryWithoutDrive() const {
    return SplitPath(text_).directory;
}

std::string InstallPath::GetFileName() const {
    PathParts parts = SplitPath(text_);
    if (parts.extension.empty()) return parts.baseName;
    return parts.baseName + "." + parts.extension;
}

// ---- Editing ----------------------------------------------------------------------------------

bool InstallPath::SetDrive(char letter) {
    PathParts parts = SplitPath(text_);
    parts.drive = letter ? std::string(1, letter) : std::string();
    return Assign(ComposePath(parts));
}

bool InstallPath::SetDirectoryWithoutDrive(const std::string& directory) {
    PathParts parts = SplitPath(text_);
    parts.directory = WithBackslashes(directory);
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
    std::string directory = GetDirectoryWithoutDrive();
    StripTrailingBackslash(directory);
    if (directory.empty()) return true;
    std::size_t last = FindLastChar(directory, '\\');
    if (removed) {
        *removed = directory.substr(last == std::string::npos ? 0 : last);
        StripLeadingBackslash(*removed);
    }
    if (last != std::string::npos) directory.resize(last);
    return SetDirectoryWithoutDrive(directory);
}

bool InstallPath::SetToRootDirectory() {
    PathParts parts = SplitPath(text_);
    // The drive is left alone; a path without one becomes a single backslash.
    parts.directory = "\\";
    parts.baseName.clear();
    parts.extension.clear();
    return Assign(ComposePath(parts));
}
