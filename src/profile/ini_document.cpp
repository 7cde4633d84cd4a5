/*
 * Splits INI text into lines that keep their exact characters and line ends, so that joining them
 * gives the text back. Lookups go through an index, built on demand, from lower-cased section name
 * to the section's line range and the first line of each key. Edits change lines_ and must keep
 * two derived things in step with it: textSize_, adjusted by the sizes of the lines that go and
 * come, and the index, which is patched after a plain insertion and dropped after a removal.
 */
#include "profile/ini_document.h"

#include <unordered_set>

namespace {

bool IsIniBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string IniNameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = AsciiLower(c);
    return key;
}

std::string UnquoteIniValue(const std::string& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

bool SameIniName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::string TrimIniBlanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsIniBlank(text[begin]))
        ++begin;
    while (end > begin && IsIniBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

IniDocument::IniDocument(const std::string& text) : textSize_(text.size()) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines_.push_back(ParseLine(text.substr(start), ""));
            break;
        }
        std::size_t end = lf;
        // For "a\r\n" lf is 2 and end becomes 1: raw is "a" and the ending CR LF. The end > start
        // test keeps an empty line from looking at the character before it.
        if (end > start && text[end - 1] == '\r') --end;
        lines_.push_back(
            ParseLine(text.substr(start, end - start), text.substr(end, lf + 1 - end)));
        start = lf + 1;
    }
}

// Classifies by the first non-blank character and leaves raw untouched. Edits build their new
// lines here too, so name and value come from the raw text, not from the caller's arguments.
IniDocument::Line IniDocument::ParseLine(std::string raw, std::string ending) {
    Line line;
    line.raw = std::move(raw);
    line.ending = std::move(ending);
    std::string text = TrimIniBlanks(line.raw);
    if (text.empty() || text[0] == ';') return line;
    if (text[0] == '[') {
        std::size_t close = text.rfind(']');
        // Without a ']' the line falls through and is a key: "[a=1" has the name "[a" and the
        // value "1".
        if (close != 0 && close != std::string::npos) {
            line.kind = Kind::Section;
            line.name = TrimIniBlanks(text.substr(1, close - 1));
            return line;
        }
    }
    line.kind = Kind::Key;
    std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        line.name = text;
        return line;
    }
    line.name = TrimIniBlanks(text.substr(0, equals));
    line.value = TrimIniBlanks(text.substr(equals + 1));
    line.hasValue = true;
    return line;
}

void IniDocument::BuildIndex() const {
    index_.clear();
    SectionIndex* open = nullptr;  // the indexed section the lines belong to, if any
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            if (open != nullptr) open->end = i;
            open = nullptr;
            // emplace leaves an existing entry alone, and pointers to elements of an unordered_map
            // survive its growth, so open stays usable.
            auto added = index_.emplace(IniNameKey(line.name), SectionIndex());
            if (!added.second) continue;  // a later section of a name seen: never looked up
            open = &added.first->second;
            open->header = i;
        } else if (line.kind == Kind::Key && open != nullptr && !line.name.empty()) {
            // The first of duplicate keys stays, as emplace does not overwrite. A header at 10 and
            // a key at 13 store offset 3.
            open->keys.emplace(IniNameKey(line.name), i - open->header);
        }
    }
    if (open != nullptr) open->end = lines_.size();
    indexed_ = true;
}

void IniDocument::DropIndex() const {
    index_.clear();
    indexed_ = false;
}

IniDocument::SectionIndex* IniDocument::FindSection(const std::string& section) const {
    if (!indexed_) BuildIndex();
    auto found = index_.find(IniNameKey(TrimIniBlanks(section)));
    return found == index_.end() ? nullptr : &found->second;
}

// Returns a line number of the whole document: header 10 plus stored offset 3 gives 13. An empty
// name is refused because BuildIndex enters none.
std::size_t IniDocument::FindKey(const SectionIndex& section, const std::string& key) const {
    std::string wanted = TrimIniBlanks(key);
    if (wanted.empty()) return std::string::npos;
    auto found = section.keys.find(IniNameKey(wanted));
    return found == section.keys.end() ? std::string::npos : section.header + found->second;
}

// Must run after lines_ holds the new line. It judges that line as parsed and gives up the index
// when the parse is not the plain case; the next lookup then rebuilds it.
void IniDocument::NoteInsertedLine(std::size_t at, SectionIndex* section) {
    if (!indexed_) return;
    const Line& line = lines_[at];
    if (section == nullptr) {
        // A new section at the end: its header, then its one key.
        const Line& header = lines_[at - 1];
        if (header.kind != Kind::Section || line.kind != Kind::Key || line.name.empty() ||
            index_.count(IniNameKey(header.name)) != 0)
            return DropIndex();
        SectionIndex& added = index_[IniNameKey(header.name)];
        added.header = at - 1;
        added.end = lines_.size();
        added.keys.emplace(IniNameKey(line.name), 1);
        return;
    }
    if (line.kind != Kind::Key || line.name.empty()) return DropIndex();
    // Only sections below the insertion move. Inserting at 6 shifts a section with header 8 and
    // end 12 to 9 and 13; its key offsets stay right because they count from the header.
    for (auto& entry : index_) {
        if (&entry.second != section && entry.second.header >= at) {
            ++entry.second.header;
            ++entry.second.end;
        }
    }
    ++section->end;
    section->keys.emplace(IniNameKey(line.name), at - section->header);
}

// The first line of a name decides: when it has no '=', the result is null even if a later
// duplicate has a value. The pointer is into lines_, so use it before the next edit.
const std::string* IniDocument::FindValue(const std::string& section,
                                          const std::string& key) const {
    const SectionIndex* found = FindSection(section);
    if (found == nullptr) return nullptr;
    if (TrimIniBlanks(key).empty()) {
        // The empty key is a line "=value" (as the platform reads it); it is never written.
        for (std::size_t i = found->header + 1; i < found->end; ++i)
            if (lines_[i].kind == Kind::Key && lines_[i].hasValue && lines_[i].name.empty())
                return &lines_[i].value;
        return nullptr;
    }
    std::size_t at = FindKey(*found, key);
    if (at == std::string::npos || !lines_[at].hasValue) return nullptr;
    return &lines_[at].value;
}

// Walks the lines and not the index, whose map has no order and holds duplicates once.
std::vector<std::string> IniDocument::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    const SectionIndex* found = FindSection(section);
    if (found == nullptr) return names;
    for (std::size_t i = found->header + 1; i < found->end; ++i)
        if (lines_[i].kind == Kind::Key && lines_[i].hasValue && !lines_[i].name.empty())
            names.push_back(lines_[i].name);
    return names;
}

std::vector<IniDocument::Section> IniDocument::Sections() const {
    std::vector<Section> sections;
    std::unordered_set<std::string> seen;
    Section* current = nullptr;  // null outside a section and in a later one of a name seen
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section) {
            current = nullptr;
            if (!seen.insert(IniNameKey(line.name)).second) continue;
            sections.push_back(Section{line.name, {}, false});
            // push_back may move the earlier sections, so the pointer is taken again after each
            // one.
            current = &sections.back();
        } else if (line.kind == Kind::Key && current != nullptr) {
            if (line.name.empty())
                current->emptyKey = current->emptyKey || line.hasValue;
            else
                current->keys.push_back(KeyLine{line.name, line.value, line.hasValue});
        }
    }
    return sections;
}

void IniDocument::EnsureLastLineEnded() {
    if (lines_.empty() || !lines_.back().ending.empty()) return;
    lines_.back().ending = "\r\n";
    textSize_ += 2;
}

IniDocument::Change IniDocument::SetValue(const std::string& section, const std::string& key,
                                          const std::string& value) {
    Change change;
    SectionIndex* found = FindSection(section);
    if (found == nullptr) {
        change.firstLine = lines_.size();
        // A last line without an end is about to get one, so the change starts there: with 3 lines
        // firstLine is 2, not 3.
        if (change.firstLine > 0 && lines_.back().ending.empty()) --change.firstLine;
        EnsureLastLineEnded();
        lines_.push_back(ParseLine("[" + TrimIniBlanks(section) + "]", "\r\n"));
        lines_.push_back(ParseLine(TrimIniBlanks(key) + "=" + value, "\r\n"));
        textSize_ += LineSize(lines_[lines_.size() - 2]) + LineSize(lines_.back());
        NoteInsertedLine(lines_.size() - 1, nullptr);
        return change;
    }
    std::size_t at = FindKey(*found, key);
    if (at != std::string::npos) {
        std::string ending = lines_[at].ending.empty() ? "\r\n" : lines_[at].ending;
        Line replaced = ParseLine(lines_[at].name + "=" + value, ending);
        change.firstLine = at;
        change.none = replaced.raw == lines_[at].raw && replaced.ending == lines_[at].ending;
        // Equal total length means the lines after it keep their offsets in the text, as when
        // "a=10" becomes "a=20".
        change.oneLine = replaced.raw.size() + replaced.ending.size() ==
                         lines_[at].raw.size() + lines_[at].ending.size();
        // The name is the line's own, so the line stays the key it was unless the value turns
        // it into something else (a value cannot hold a line end, but it is not trusted here).
        bool sameKind = replaced.kind == lines_[at].kind && replaced.name == lines_[at].name;
        textSize_ = textSize_ - LineSize(lines_[at]) + LineSize(replaced);
        lines_[at] = std::move(replaced);
        // The line count is unchanged, so the index still holds unless the line now parses
        // differently: key "[a" with value "b]" gives "[a=b]", a section header.
        if (!sameKind) DropIndex();
        return change;
    }
    // After the section's last non-empty line, so that blank lines before the next section stay.
    std::size_t insertAt = found->end;
    while (insertAt > found->header + 1 && TrimIniBlanks(lines_[insertAt - 1].raw).empty())
        --insertAt;
    change.firstLine = insertAt;
    if (insertAt > 0 && lines_[insertAt - 1].ending.empty()) {
        lines_[insertAt - 1].ending = "\r\n";
        textSize_ += 2;
        change.firstLine = insertAt - 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  ParseLine(TrimIniBlanks(key) + "=" + value, "\r\n"));
    textSize_ += LineSize(lines_[insertAt]);
    // found is still valid here, since the insertion moved lines_ and not the index. This call may
    // drop the index, so found must not be used after it.
    NoteInsertedLine(insertAt, found);
    return change;
}

// The lines after the erased one move up, hence the index is dropped. A later duplicate of the
// key, hidden until now, becomes the one found.
void IniDocument::RemoveKey(const std::string& section, const std::string& key) {
    const SectionIndex* found = FindSection(section);
    if (found == nullptr) return;
    std::size_t at = FindKey(*found, key);
    if (at == std::string::npos) return;
    textSize_ -= LineSize(lines_[at]);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    DropIndex();
}

// The range runs up to the next header of whatever name, so a later section of the same name stays
// and becomes the first.
void IniDocument::RemoveSection(const std::string& section) {
    const SectionIndex* found = FindSection(section);
    if (found == nullptr) return;
    std::size_t header = found->header, end = found->end;
    for (std::size_t i = header; i < end; ++i)
        textSize_ -= LineSize(lines_[i]);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
    DropIndex();
}

std::string IniDocument::TextFrom(std::size_t first, std::size_t end) const {
    std::string text;
    for (std::size_t i = first; i < end && i < lines_.size(); ++i) {
        text += lines_[i].raw;
        text += lines_[i].ending;
    }
    return text;
}

std::size_t IniDocument::TextSizeBefore(std::size_t first) const {
    // Counted from the nearer end: a writer asks for the offset of lines near the end.
    std::size_t size = 0;
    if (first >= lines_.size()) return textSize_;
    if (first > lines_.size() / 2) {
        for (std::size_t i = first; i < lines_.size(); ++i)
            size += LineSize(lines_[i]);
        return textSize_ - size;
    }
    for (std::size_t i = 0; i < first; ++i)
        size += LineSize(lines_[i]);
    return size;
}
