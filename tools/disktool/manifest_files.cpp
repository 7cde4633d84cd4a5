#include "disktool/manifest_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

#include "disktool/ascii_case.h"
#include "paths/path_text.h"

namespace fs = std::filesystem;

namespace {

bool HasWildcard(const std::string& component) {
    return component.find_first_of("*?") != std::string::npos;
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

bool SameChar(char a, char b) {
#ifdef _WIN32
    // Windows names do not differ in case.
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
#else
    return a == b;
#endif
}

// `*` matches any run of characters, `?` one; the case counts where it does on the host.
bool MatchName(const char* pattern, const char* name) {
    const char* starAt = nullptr;
    const char* resumeAt = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starAt = pattern++;
            resumeAt = name;
        } else if (*pattern == '?' || SameChar(*pattern, *name)) {
            ++pattern;
            ++name;
        } else if (starAt) {
            pattern = starAt + 1;
            name = ++resumeAt;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// Names that start with a dot (a version-control folder, an editor's file) are never matched by
// a pattern or taken with a folder; a line of their own names them.
bool Hidden(const fs::path& entry) {
    std::string name = entry.filename().string();
    return !name.empty() && name[0] == '.';
}

// Collects the files below `folder` that match `pattern[index...]`, as paths relative to the
// pattern's fixed part (`relative`).
void Match(const std::vector<std::string>& pattern, std::size_t index, const fs::path& folder,
           const fs::path& relative, std::vector<fs::path>* found) {
    std::error_code failed;
    const std::string& part = pattern[index];
    bool last = index + 1 == pattern.size();
    if (part == "**" && !last) Match(pattern, index + 1, folder, relative, found);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
        if (Hidden(entry.path())) continue;
        std::string name = entry.path().filename().string();
        bool isFolder = entry.is_directory(failed);
        if (part == "**") {
            if (isFolder)
                Match(pattern, index, entry.path(), relative / name, found);
            else if (last && entry.is_regular_file(failed))
                found->push_back(relative / name);
        } else if (MatchName(part.c_str(), name.c_str())) {
            if (last && entry.is_regular_file(failed))
                found->push_back(relative / name);
            else if (!last && isFolder)
                Match(pattern, index + 1, entry.path(), relative / name, found);
        }
    }
}

// A folder name the setup can make below a destination.
bool InstallableFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || IsDeviceName(name)) return false;
    if (name.back() == '.' || name.back() == ' ') return false;
    for (unsigned char c : name)
        if (c < 0x20 || std::string("<>:\"|?*\\").find(static_cast<char>(c)) != std::string::npos)
            return false;
    return true;
}

class Expansion {
  public:
    Expansion(Manifest* manifest, std::string* error) : manifest_(manifest), error_(error) {
        for (const ManifestDestination& d : manifest->destinations)
            nextId_ = std::max(nextId_, d.id + 1);
    }

    bool Run() {
        std::vector<ManifestFile> files;
        for (const ManifestFile& line : manifest_->files) {
            if (!IsFilePattern(line.source)) {
                if (!Take(line, line)) return false;
                files.push_back(line);
                continue;
            }
            std::vector<std::string> pattern = Components(line.source);
            if (line.source.back() == '/' || line.source.back() == '\\') pattern.push_back("**");
            std::size_t fixed = 0;
            while (fixed < pattern.size() && !HasWildcard(pattern[fixed]))
                ++fixed;
            bool absolute =
                !line.source.empty() && (line.source[0] == '/' || line.source[0] == '\\');
            fs::path base = absolute ? fs::path("/") : fs::path();
            for (std::size_t i = 0; i < fixed; ++i)
                base /= pattern[i];
            std::vector<fs::path> found;
            fs::path hostBase = manifest_->SourcePath(base.string());
            std::error_code failed;
            if (fs::is_directory(hostBase, failed))
                Match(pattern, fixed, hostBase, fs::path(), &found);
            if (found.empty()) return Fail(line.line, line.source + " matches no file");
            // Sorted by path, component by component, so a build does not depend on the order
            // the host lists a folder in.
            std::sort(found.begin(), found.end());
            for (const fs::path& relative : found) {
                ManifestFile file = line;
                file.source = (base / relative).generic_string();
                if (!PlaceInSubfolder(relative.parent_path(), &file)) return false;
                if (!Take(file, line)) return false;
                files.push_back(file);
            }
        }
        manifest_->files = std::move(files);
        return true;
    }

  private:
    bool Fail(int line, const std::string& message) {
        *error_ = "line " + std::to_string(line) + ": " + message;
        return false;
    }

    // The destination of `file` becomes the one for its subfolder below the line's destination.
    bool PlaceInSubfolder(const fs::path& subfolder, ManifestFile* file) {
        if (file->destination == -1) return true;  // on the diskettes only
        for (const fs::path& component : subfolder) {
            std::string name = component.string();
            if (!InstallableFolderName(name))
                return Fail(file->line, "the setup cannot make a folder called " + name + " (" +
                                            file->source + ")");
            file->destination = SubfolderDestination(file->destination, name);
        }
        return true;
    }

    // The destination of folder `name` below `parent`: one the manifest declares with that
    // relative directory and parent (case does not count, as on the target system), or a new one.
    int SubfolderDestination(int parent, const std::string& name) {
        for (const ManifestDestination& d : manifest_->destinations)
            if (d.parent == parent && AsciiUpper(d.relative) == AsciiUpper(name)) return d.id;
        ManifestDestination made;
        made.id = nextId_++;
        made.relative = name;
        made.parent = parent;
        manifest_->destinations.push_back(made);
        return made.id;
    }

    // Records the host file and the installed name of `file`; refuses one named twice.
    bool Take(const ManifestFile& file, const ManifestFile& line) {
        std::string host = manifest_->SourcePath(file.source);
        auto named = byHostPath_.emplace(host, line.line);
        if (!named.second)
            return Fail(line.line, file.source + " is named by line " +
                                       std::to_string(named.first->second) + " too");
        if (file.destination == -1) return true;
        std::string name = AsciiUpper(fs::path(file.source).filename().string());
        auto placed = byTarget_.emplace(std::make_pair(file.destination, name),
                                        std::make_pair(line.line, file.source));
        if (!placed.second)
            return Fail(line.line, file.source + " and " + placed.first->second.second + " (line " +
                                       std::to_string(placed.first->second.first) +
                                       ") would be installed into one folder under one name");
        return true;
    }

    Manifest* manifest_;
    std::string* error_;
    int nextId_ = 1;
    std::map<std::string, int> byHostPath_;
    std::map<std::pair<int, std::string>, std::pair<int, std::string>> byTarget_;
};

}  // namespace

bool IsFilePattern(const std::string& source) {
    if (source.empty()) return false;
    if (source.back() == '/' || source.back() == '\\') return true;
    for (const std::string& part : Components(source))
        if (HasWildcard(part)) return true;
    return false;
}

bool ExpandManifestFiles(Manifest* manifest, std::string* error) {
    return Expansion(manifest, error).Run();
}
