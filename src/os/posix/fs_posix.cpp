// Folders, names and directory search on POSIX hosts, behaving as the Win32 calls do: program paths
// go through the drive-letter table, names match case-insensitively, a search lists "." and "..".
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

#include "os/folder_overrides.h"
#include "os/os.h"

namespace os {

namespace {

// Read through IsLeadByte, so it changes path conversion, wildcard matching and the separator
// search in FindFirst together.
bool g_doubleByteCodePage = false;
// Written only when MakeDirectory fails; a later success leaves the old value in place.
int g_lastErrno = 0;
std::vector<std::string> g_restartDeletes;  // DeleteAtRestart's requests, in order

// The program path of a host path: through the drive table, or (outside every mapped drive) the
// host path with '\' separators and no drive letter.
std::string ProgramPathOf(const std::string& hostPath) {
    std::string path = FromHostPath(hostPath);
    // A path found in the drive table starts with its letter, so a leading '/' means that no drive
    // covers it. With only C mapped to /home/u, /home/u/a gives C:\a, while /tmp gives \tmp.
    if (!path.empty() && path[0] == '/')
        for (char& c : path)
            if (c == '/') c = '\\';
    return path;
}

// A lead byte at the very end counts as one byte, so that stepping by this length never passes the
// end of the text.
std::size_t CharLength(const std::string& text, std::size_t i) {
    return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Folds ASCII letters only, whatever the C locale is.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// '*' matches any run of characters, '?' one character; letters match in either case.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // p and n walk both texts, and starPattern and starName remember the latest '*' and where its
    // run ends. On a mismatch that '*' takes one more character and matching resumes behind it.
    // For "*b" and "abb", the '*' first takes "a", the 'b' matches too early, then the '*' takes
    // "ab" and the last 'b' fits.
    std::size_t p = 0, n = 0;
    std::size_t starPattern = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
            continue;
        }
        if (p < pattern.size()) {
            // Double-byte characters must be equal byte for byte, without case folding, since a
            // second byte can look like a letter. A '?' takes a whole character of either length.
            std::size_t pl = CharLength(pattern, p), nl = CharLength(name, n);
            bool same = pattern[p] == '?' ||
                        (pl == nl && (pl == 2 ? pattern.compare(p, 2, name, n, 2) == 0
                                              : FoldCase(pattern[p]) == FoldCase(name[n])));
            if (same) {
                p += pattern[p] == '?' ? 1 : pl;
                n += nl;
                continue;
            }
        }
        if (starPattern == std::string::npos) return false;
        p = starPattern;
        // Grows the run by a whole character, so matching never resumes between the two bytes of
        // one.
        starName += CharLength(name, starName);
        n = starName;
    }
    // The name is used up, so what is left of the pattern may only be '*', each matching nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// As on Windows, a pattern ending in ".*" also matches a name without any dot ("*.*" matches all).
bool NameMatches(const std::string& pattern, const std::string& name) {
    if (WildcardMatch(pattern, name)) return true;
    // For "*.*" and "README" the plain match fails for want of a dot; the pattern is then cut to
    // "*", which matches.
    bool anyExtension = pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0;
    return anyExtension && name.find('.') == std::string::npos &&
           WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
}

std::uint32_t AttributesOf(const struct stat& st) {
    std::uint32_t attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
    return attributes;
}

// A snapshot: FindFirst fills the entries at once, and FindNext only moves the index, so later
// changes to the folder do not show. The object's address is the search handle, and FindClose
// frees it.
struct Search {
    std::vector<FindData> entries;
    std::size_t next = 0;
};

}  // namespace

// ---- Folders ----------------------------------------------------------------------------------

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer)) return std::string();
    return ProgramPathOf(buffer);
}

std::string WindowsDirectory() {
    std::string folder;
    // The default is a program path, so it leads to a host folder only while drive C is mapped.
    return FolderOverride('W', &folder) ? folder : "C:\\WINDOWS";
}

std::string SystemDirectory() {
    std::string folder;
    return FolderOverride('S', &folder) ? folder : "C:\\WINDOWS\\SYSTEM";
}

std::string TempDirectory() {
    std::string folder;
    if (!FolderOverride('T', &folder)) {
        const char* host = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. With /tmp outside the mapped drives the result is
        // \tmp\, once the separator below is added.
        folder = ProgramPathOf(host && *host ? host : "/tmp");
    }
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

std::string ModuleFileName() {
    std::string file;
    if (FolderOverride('M', &file)) return file;
    char buffer[PATH_MAX];
    // readlink does not write a terminating zero, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return ProgramPathOf(std::string(buffer, static_cast<std::size_t>(length)));
}

// ---- Files and directories ----------------------------------------------------------------------

bool FileExists(const char* path) {
    struct stat st;
    return ::stat(ToHostPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ChangeDirectory(const char* path) {
    return ::chdir(ToHostPath(path).c_str()) == 0;
}

bool MakeDirectory(const char* path) {
    if (::mkdir(ToHostPath(path).c_str(), 0777) == 0) return true;
    // Saved at once, because later library calls may overwrite errno before LastErrno is asked.
    g_lastErrno = errno;
    return false;
}

int LastErrno() {
    return g_lastErrno;
}

bool RemoveDirectory(const char* path) {
    return ::rmdir(ToHostPath(path).c_str()) == 0;
}

bool DeleteAtRestart(const char* path) {
    // Keeps the program path as given, without mapping it to the host; nothing is deleted here.
    g_restartDeletes.push_back(path ? path : "");
    return true;
}

std::vector<std::string> TakeRestartDeletes() {
    std::vector<std::string> taken;
    // The swap leaves the stored list empty, so each request is handed out once.
    taken.swap(g_restartDeletes);
    return taken;
}

bool RenameFile(const char* from, const char* to) {
    // The target is examined with lstat, so even a symbolic link that leads nowhere counts as
    // existing and stops the rename.
    std::string hostFrom = ToHostPath(from), hostTo = ToHostPath(to);
    struct stat st;
    // Windows never renames over an existing file.
    if (::lstat(hostTo.c_str(), &st) == 0) return false;
    return ::rename(hostFrom.c_str(), hostTo.c_str()) == 0;
}

// ---- Directory search ---------------------------------------------------------------------------

SearchHandle FindFirst(const char* pattern, FindData* data) {
    std::string text = pattern ? pattern : "";
    // The folder part ends at the last separator (or after the drive's colon).
    std::size_t nameStart = text.size() >= 2 && text[1] == ':' ? 2 : 0;
    // Steps by whole characters, so a second byte of 0x5C is not taken for a separator. For
    // "C:\A\*.TXT" nameStart goes from 2 to 3 to 5, giving the folder "C:\A\" and the name pattern
    // "*.TXT".
    for (std::size_t i = nameStart; i < text.size(); i += CharLength(text, i))
        if (text[i] == '\\' || text[i] == '/') nameStart = i + 1;
    std::string namePattern = text.substr(nameStart);
    // A pattern that ends in a separator or a bare drive has no name part and finds nothing.
    if (namePattern.empty()) return kNoSearch;
    std::string folder = text.substr(0, nameStart);
    std::string hostFolder = folder.empty() ? "." : ToHostPath(folder.c_str());

    DIR* dir = ::opendir(hostFolder.c_str());
    if (!dir) return kNoSearch;
    std::vector<std::string> names;
    while (struct dirent* entry = ::readdir(dir))
        if (NameMatches(namePattern, entry->d_name)) names.push_back(entry->d_name);
    ::closedir(dir);
    // Directory order differs between hosts; sorted names keep results the same, with "." and ".."
    // first as Windows lists them.
    auto rank = [](const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });

    auto* search = new Search;
    for (const std::string& name : names) {
        struct stat st;
        std::string host = hostFolder + (hostFolder.back() == '/' ? "" : "/") + name;
        // An entry that cannot be examined, such as a symbolic link without a target, is left out
        // of the results.
        if (::stat(host.c_str(), &st) != 0) continue;
        search->entries.push_back(FindData{name, AttributesOf(st)});
    }
    // With no entries there is no search object to keep, so a caller that gets kNoSearch has
    // nothing to close.
    if (search->entries.empty()) {
        delete search;
        return kNoSearch;
    }
    *data = search->entries[0];
    // Entry 0 has just been handed out, so FindNext starts at 1.
    search->next = 1;
    return reinterpret_cast<SearchHandle>(search);
}

// Returns false for kNoSearch and at the end of the list, leaving *data as it was.
bool FindNext(SearchHandle handle, FindData* data) {
    auto* search = reinterpret_cast<Search*>(handle);
    if (!search || search->next >= search->entries.size()) return false;
    *data = search->entries[search->next++];
    return true;
}

void FindClose(SearchHandle handle) {
    // Deleting a null pointer does nothing, so kNoSearch is accepted. Any other handle is invalid
    // after this call.
    delete reinterpret_cast<Search*>(handle);
}

// ---- Code page ----------------------------------------------------------------------------------

bool IsLeadByte(unsigned char byte) {
    // Bytes from 0xA0 to 0xDF lie between the two ranges and stand alone: 0x83 is a lead byte,
    // 0xB1 is not.
    return g_doubleByteCodePage &&
           ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

void SetDoubleByteCodePage(bool on) {
    g_doubleByteCodePage = on;
}

}  // namespace os
