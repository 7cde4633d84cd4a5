/*
 * Reads a manifest's text into a Manifest and stops at the first fault. ReadManifest hands each
 * line to Parser::Line, which remembers the current section and passes the key and its
 * '|'-separated fields to the method for that section. A destination or group given twice is
 * refused as it arrives, but checks of a file against destinations, groups and other files wait
 * for Finish, so the sections may come in any order. File patterns are expanded last, on entries
 * that have passed those checks. The methods share one error string, which keeps the first
 * message.
 */
#include "disktool/manifest.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "disktool/manifest_files.h"

namespace fs = std::filesystem;

namespace {

// Text of blanks only has to return early: begin would be npos, and substr throws for a start
// beyond the end. The '\r' matters for manifests with CRLF line ends, which are read in binary
// mode.
std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Empty fields keep their place, so "a||b" gives "a", "" and "b", and an empty value gives one
// empty field. The result therefore has at least one element.
std::vector<std::string> Fields(const std::string& value) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        std::size_t bar = value.find('|', from);
        fields.push_back(Trim(value.substr(from, bar == std::string::npos ? bar : bar - from)));
        if (bar == std::string::npos) return fields;
        from = bar + 1;
    }
}

// Folds case byte by byte. The casts are needed because tolower is undefined for a negative char,
// which bytes above 127 can be.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A ';' after a blank starts a comment that runs to the end of the line.
std::string WithoutComment(const std::string& line) {
    // Starts at 1 because the blank before the ';' is looked at; a line that begins with ';' is
    // left to Line. "x = a;b ; note" becomes "x = a;b ", so a ';' inside a name survives.
    for (std::size_t i = 1; i < line.size(); ++i)
        if (line[i] == ';' && (line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// Parses one manifest; `fail` records the first fault.
class Parser {
  public:
    Parser(Manifest* manifest, std::string* error) : manifest_(manifest), error_(error) {}

    bool Line(int number, const std::string& raw) {
        line_ = number;
        std::string text = Trim(WithoutComment(raw));
        if (text.empty() || text[0] == ';' || text[0] == '#') return true;
        if (text[0] == '[') {
            // Also refuses a lone "[". What passes has at least two characters, so size() - 2
            // below cannot wrap around.
            if (text.back() != ']') return Fail("a section name must end with ']'");
            section_ = Trim(text.substr(1, text.size() - 2));
            for (char& c : section_)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            static const char* const kSections[] = {"set",    "diskettes", "destinations",
                                                    "groups", "targets",   "files"};
            for (const char* known : kSections)
                if (section_ == known) return true;
            return Fail("unknown section [" + section_ + "]");
        }
        // The first '=' splits the line, so a value may contain more of them but a key, and with
        // it a source path, may not.
        std::size_t equals = text.find('=');
        if (equals == std::string::npos) return Fail("expected KEY = VALUE");
        std::string key = Trim(text.substr(0, equals));
        std::vector<std::string> fields = Fields(text.substr(equals + 1));
        if (key.empty()) return Fail("empty key");
        if (section_.empty()) return Fail("a key before the first section");
        if (section_ == "set") return SetKey(key, fields);
        if (section_ == "diskettes") return Diskette(key, fields);
        if (section_ == "destinations") return Destination(key, fields);
        if (section_ == "groups") return Group(key, fields);
        if (section_ == "targets") return Target(key, fields);
        return File(key, fields);
    }

    // Called once, after the last line. Line number 0 keeps the "line N: " prefix off a fault that
    // belongs to no single line.
    bool Finish() {
        line_ = 0;
        if (manifest_->destinations.empty()) return Fail("no [destinations]");
        for (const ManifestFile& file : manifest_->files) {
            line_ = file.line;
            if (!manifest_->FindGroup(file.group)) return Fail("unknown group " + file.group);
            if (file.destination < -4) return Fail("unknown destination id");
            // Ids from -4 to -1 need no entry in [destinations]; an id of 0 or more must be
            // declared there.
            bool known = file.destination < 0;
            for (const ManifestDestination& d : manifest_->destinations)
                known = known || d.id == file.destination;
            if (!known)
                return Fail("destination " + std::to_string(file.destination) +
                            " is not in [destinations]");
            // Archive names are compared without case but group names exactly, so "App.001" and
            // "APP.001" count as one archive whose files must name the same group. Plain files
            // have an empty archive name and are left out.
            for (const ManifestFile& other : manifest_->files)
                if (!file.archive.empty() && SameText(other.archive, file.archive) &&
                    other.group != file.group)
                    return Fail("the files of archive " + file.archive + " must share one group");
        }
        return true;
    }

  private:
    // Returns false so that callers can write "return Fail(...)". A later message does not replace
    // an earlier one: for "capacity = x" the text from Number stays, and the general one in SetKey
    // shows only for zero or a negative number.
    bool Fail(const std::string& message) {
        if (error_->empty())
            *error_ = (line_ > 0 ? "line " + std::to_string(line_) + ": " : "") + message;
        return false;
    }

    // The whole text must be a number: "12x" leaves end at 'x' and is refused. An empty text is
    // caught first, since strtoll would accept it as 0 with end at the terminator.
    bool Number(const std::string& text, long long* value, const char* what) {
        char* end = nullptr;
        if (text.empty()) return Fail(std::string("missing ") + what);
        *value = std::strtoll(text.c_str(), &end, 10);
        if (*end != '\0') return Fail(std::string("not a number: ") + what + " '" + text + "'");
        return true;
    }
    // Both limits are included. The range is checked before the narrowing to int, and *value keeps
    // its old content on failure.
    bool Int(const std::string& text, int* value, const char* what, long long low, long long high) {
        long long n = 0;
        if (!Number(text, &n, what)) return false;
        if (n < low || n > high) return Fail(std::string(what) + " out of range");
        *value = static_cast<int>(n);
        return true;
    }
    // A field missing at the end reads like one left empty, so "a" and "a|" get the same defaults.
    static std::string Field(const std::vector<std::string>& fields, std::size_t i) {
        return i < fields.size() ? fields[i] : std::string();
    }
    bool SetKey(const std::string& key, const std::vector<std::string>& fields) {
        long long n = 0;
        if (key == "capacity") {
            if (!Number(Field(fields, 0), &n, "capacity") || n <= 0)
                return Fail("capacity must be a positive number");
            manifest_->capacity = static_cast<std::uint64_t>(n);
        } else if (key == "cluster") {
            if (!Number(Field(fields, 0), &n, "cluster") || n <= 0)
                return Fail("cluster must be a positive number");
            manifest_->clusterSize = static_cast<std::uint64_t>(n);
        } else if (key == "level") {
            if (!Int(Field(fields, 0), &manifest_->zlibLevel, "level", 1, 9)) return false;
        } else if (key == "setup") {
            manifest_->setupProgram = Field(fields, 0);
        } else {
            return Fail("unknown key " + key + " in [set]");
        }
        return true;
    }

    bool Diskette(const std::string& key, const std::vector<std::string>& fields) {
        ManifestDiskette d;
        if (!Int(key, &d.number, "diskette number", 1, 99)) return false;
        d.label = Field(fields, 0);
        d.second = Field(fields, 1);
        manifest_->diskettes.push_back(d);
        return true;
    }

    bool Destination(const std::string& key, const std::vector<std::string>& fields) {
        ManifestDestination d;
        if (!Int(key, &d.id, "destination id", 0, 32767)) return false;
        d.relative = Field(fields, 0);
        // An empty parent field means -1, the same default the struct has.
        if (!Int(Field(fields, 1).empty() ? "-1" : Field(fields, 1), &d.parent, "parent id", -4,
                 32767))
            return false;
        for (const ManifestDestination& other : manifest_->destinations)
            if (other.id == d.id) return Fail("destination " + key + " given twice");
        manifest_->destinations.push_back(d);
        return true;
    }

    bool Group(const std::string& key, const std::vector<std::string>& fields) {
        ManifestGroup g;
        g.name = key;
        g.title = Field(fields, 0);
        g.description = Field(fields, 1);
        // An empty flag means 1 here, unlike the struct's default of 0: "app = Title | Text | 0"
        // gives type1 0, type2 1 and type3 1.
        if (!Int(Field(fields, 2).empty() ? "1" : Field(fields, 2), &g.type1, "type-1 flag", 0,
                 1) ||
            !Int(Field(fields, 3).empty() ? "1" : Field(fields, 3), &g.type2, "type-2 flag", 0,
                 1) ||
            !Int(Field(fields, 4).empty() ? "1" : Field(fields, 4), &g.type3, "type-3 flag", 0, 1))
            return false;
        if (manifest_->FindGroup(key)) return Fail("group " + key + " given twice");
        for (const char* fixed : {"destinations", "diskettes", "groups", "targets"})
            if (SameText(key, fixed)) return Fail("a group cannot be called " + key);
        manifest_->groups.push_back(g);
        return true;
    }

    // Fields in order: icon index, hot key, minimized flag, title, arguments, icon file. "A.EXE =
    // | | 1 | My App" gives icon 0, hot key -1, minimized 1 and that title.
    bool Target(const std::string& key, const std::vector<std::string>& fields) {
        ManifestTarget t;
        t.program = key;
        if (!Int(Field(fields, 0).empty() ? "0" : Field(fields, 0), &t.iconIndex, "icon index",
                 -32768, 32767) ||
            !Int(Field(fields, 1).empty() ? "-1" : Field(fields, 1), &t.hotKey, "hot key", -32768,
                 32767) ||
            !Int(Field(fields, 2).empty() ? "0" : Field(fields, 2), &t.minimized, "minimized flag",
                 0, 1))
            return false;
        t.title = Field(fields, 3);
        t.arguments = Field(fields, 4);
        t.iconFile = Field(fields, 5);
        manifest_->targets.push_back(t);
        return true;
    }

    bool File(const std::string& key, const std::vector<std::string>& fields) {
        ManifestFile f;
        f.source = key;
        // Kept with the file because Finish and the expansion of patterns report faults after the
        // parser has moved on.
        f.line = line_;
        f.group = Field(fields, 0);
        if (f.group.empty()) return Fail("a file needs a group");
        if (!Int(Field(fields, 1).empty() ? "0" : Field(fields, 1), &f.destination,
                 "destination id", -4, 32767))
            return false;
        std::string where = Field(fields, 2);
        if (where.empty()) return Fail("a file needs an archive name or 'plain'");
        // The word "plain" counts in any case and leaves f.archive empty, which is how the rest of
        // the code knows a plain file. The method names below must be in lower case.
        if (!SameText(where, "plain")) {
            unsigned char last = static_cast<unsigned char>(where.back());
            if (!std::isalnum(last) || where.find_first_of("\\/:") != std::string::npos)
                return Fail("an archive name is a file name ending in a letter or digit");
            f.archive = where;
        }
        std::string method = Field(fields, 3);
        if (method.empty() || method == "auto")
            f.method = MemberMethod::automatic;
        else if (method == "stored")
            f.method = MemberMethod::stored;
        else if (method == "zlib")
            f.method = MemberMethod::zlib;
        else if (method == "lh5")
            f.method = MemberMethod::lh5;
        else
            return Fail("method must be stored, zlib, lh5 or auto");
        manifest_->files.push_back(f);
        return true;
    }

    Manifest* manifest_;
    std::string* error_;
    std::string section_;
    int line_ = 0;
};

}  // namespace

// Matches the exact name, case included. The pointer goes into the groups vector, so adding a
// group can invalidate it.
const ManifestGroup* Manifest::FindGroup(const std::string& name) const {
    for (const ManifestGroup& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

// Works on the text alone: "a/../b.txt" and "b.txt" give the same result without a look at the
// disk. The expansion relies on this to notice a file named twice.
std::string Manifest::SourcePath(const std::string& source) const {
    fs::path path(source);
    if (path.is_relative()) path = fs::path(folder) / path;
    return path.lexically_normal().string();
}

bool ReadManifest(const std::string& path, Manifest* manifest, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open the manifest";
        return false;
    }
    std::error_code ignored;
    manifest->folder = fs::absolute(fs::path(path), ignored).parent_path().string();
    Parser parser(manifest, error);
    std::string line;
    int number = 0;
    while (std::getline(in, line))
        if (!parser.Line(++number, line)) return false;
    // Finish must succeed before the expansion starts, because the expansion replaces the file
    // list and may append destinations.
    return parser.Finish() && ExpandManifestFiles(manifest, error);
}
