// The text of one INI file in memory: parsed into lines, queried by section and key, edited, and
// turned back into text. It has no file access; PortableIniFile reads and writes the file.
//
// Line rules:
// - Lines end at LF (a CR before it belongs to the line end). Blanks (space, tab, vertical tab,
//   form feed, CR) around a line do not count; empty lines are ignored.
// - "[name]" starts a section; the name is what lies between '[' and the last ']', without the
//   blanks around it.
// - A line whose first character is ';' is a comment.
// - Any other line is a key: the name is the text before the first '=', the value the text after
//   it, both without the blanks around them. A line without '=' is a key without a value: it is
//   not listed and reads as missing. A key with an empty name is neither listed nor found.
// - Lines before the first section belong to no section.
// Names compare without regard to ASCII letter case. Of duplicate sections only the first counts;
// of duplicate keys the first gives the value.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class IniDocument {
  public:
    IniDocument() = default;
    explicit IniDocument(const std::string& text);

    // The value of `key` in `section` as stored (blanks trimmed, quotes kept), or null when the
    // section or key is missing or the key has no value.
    const std::string* FindValue(const std::string& section, const std::string& key) const;
    // The names of the keys with a value in the first section called `section`, in file order,
    // spelled as in the file.
    std::vector<std::string> KeyNames(const std::string& section) const;

    // Every section in file order, the first of each name only (as the lookups see only it),
    // with its key lines: each line's name and value as stored, whether it has a value, and
    // whether a line "=value" (the empty key) is among them. One pass over the text.
    struct KeyLine {
        std::string name;
        std::string value;
        bool hasValue = false;
    };
    struct Section {
        std::string name;
        std::vector<KeyLine> keys;  // the lines with a name, in file order
        bool emptyKey = false;
    };
    std::vector<Section> Sections() const;

    // Replaces the value of the key's line in place (keeping the key's spelling), or adds the key
    // after the last line of the section, or adds the section at the end of the text. Returns
    // what changed in the text.
    struct Change {
        std::size_t firstLine = 0;  // the text before this line is as it was
        bool oneLine = false;       // only that line changed, to one of the same length
        bool none = false;          // the text is as it was
    };
    Change SetValue(const std::string& section, const std::string& key, const std::string& value);
    // Removes the key's first line; nothing when it is missing.
    void RemoveKey(const std::string& section, const std::string& key);
    // Removes the first section of that name with all its lines.
    void RemoveSection(const std::string& section);

    // The whole text again: unchanged lines exactly as read, new lines ended by CR LF.
    std::string Text() const { return TextFrom(0); }
    // The text of lines [first, end) (to the last line by default), and the length of the text
    // before line `first`.
    std::string TextFrom(std::size_t first, std::size_t end = static_cast<std::size_t>(-1)) const;
    std::size_t TextSizeBefore(std::size_t first) const;

  private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string raw;     // the line as it stands, without its end
        std::string ending;  // "\r\n", "\n" or "" for a last line without end
        Kind kind = Kind::Other;
        std::string name;   // section or key name
        std::string value;  // key value
        bool hasValue = false;
    };
    // Where the first section of a name lies, and the first line of each key name in it (as an
    // offset from the header, so that a line added before the section moves only the header).
    struct SectionIndex {
        std::size_t header = 0;                             // the header's line
        std::size_t end = 0;                                // the line after the section's last
        std::unordered_map<std::string, std::size_t> keys;  // by IniNameKey
    };
    // The index of the first section called `section`, or null when there is none. The lines are
    // indexed in one pass at the first lookup after the text was read or a line removed; a
    // writer adding record after record then costs a lookup each, not a pass over the text.
    SectionIndex* FindSection(const std::string& section) const;
    // Index of the key's first line inside the section, or npos.
    std::size_t FindKey(const SectionIndex& section, const std::string& key) const;
    void BuildIndex() const;
    // Keeps the index right after a line was inserted at `at` into the section (null: a new
    // section was added at the end); a line that is not a named key or a header drops it.
    void NoteInsertedLine(std::size_t at, SectionIndex* section);
    void DropIndex() const;
    static Line ParseLine(std::string raw, std::string ending);
    void EnsureLastLineEnded();

    static std::size_t LineSize(const Line& line) { return line.raw.size() + line.ending.size(); }

    std::vector<Line> lines_;
    std::size_t textSize_ = 0;                                     // the length of Text()
    mutable std::unordered_map<std::string, SectionIndex> index_;  // by IniNameKey
    mutable bool indexed_ = false;
};

// The name in ASCII lower case, the form under which names compare.
std::string IniNameKey(const std::string& name);
// The value without one pair of enclosing quotes: the first character is ' or " and the last the
// same one (as both INI implementations return values).
std::string UnquoteIniValue(const std::string& value);
// True when the two names are equal without regard to ASCII letter case.
bool SameIniName(const std::string& a, const std::string& b);
// The text without the INI blanks (space, tab, vertical tab, form feed, CR) around it.
std::string TrimIniBlanks(const std::string& text);
