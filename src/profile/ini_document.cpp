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

IniDocument::IniDocument(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines_.push_back(ParseLine(text.substr(start), ""));
            break;
        }
        std::size_t end = lf;
        if (end > start && text[end - 1] == '\r') --end;
        lines_.push_back(
            ParseLine(text.substr(start, end - start), text.substr(end, lf + 1 - end)));
        start = lf + 1;
    }
}

IniDocument::Line IniDocument::ParseLine(std::string raw, std::string ending) {
    Line line;
    line.raw = std::move(raw);
    line.ending = std::move(ending);
    std::string text = TrimIniBlanks(line.raw);
    if (text.empty() || text[0] == ';') return line;
    if (text[0] == '[') {
        std::size_t close = text.rfind(']');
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

bool IniDocument::FindSection(const std::string& section, std::size_t* header,
                              std::size_t* end) const {
    std::string wanted = TrimIniBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !SameIniName(lines_[i].name, wanted)) continue;
        std::size_t j = i + 1;
        while (j < lines_.size() && lines_[j].kind != Kind::Section)
            ++j;
        *header = i;
        *end = j;
        return true;
    }
    return false;
}

std::size_t IniDocument::FindKey(std::size_t begin, std::size_t end, const std::string& key) const {
    std::string wanted = TrimIniBlanks(key);
    if (wanted.empty()) return std::string::npos;
    for (std::size_t i = begin; i < end; ++i)
        if (lines_[i].kind == Kind::Key && SameIniName(lines_[i].name, wanted)) return i;
    return std::string::npos;
}

const std::string* IniDocument::FindValue(const std::string& section,
                                          const std::string& key) const {
    std::size_t header, end;
    if (!FindSection(section, &header, &end)) return nullptr;
    if (TrimIniBlanks(key).empty()) {
        // The empty key is a line "=value" (as the platform reads it); it is never written.
        for (std::size_t i = header + 1; i < end; ++i)
            if (lines_[i].kind == Kind::Key && lines_[i].hasValue && lines_[i].name.empty())
                return &lines_[i].value;
        return nullptr;
    }
    std::size_t at = FindKey(header + 1, end, key);
    if (at == std::string::npos || !lines_[at].hasValue) return nullptr;
    return &lines_[at].value;
}

std::vector<std::string> IniDocument::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    std::size_t header, end;
    if (!FindSection(section, &header, &end)) return names;
    for (std::size_t i = header + 1; i < end; ++i)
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
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = "\r\n";
}

IniDocument::Change IniDocument::SetValue(const std::string& section, const std::string& key,
                                          const std::string& value) {
    Change change;
    std::size_t header, end;
    if (!FindSection(section, &header, &end)) {
        change.firstLine = lines_.size();
        if (change.firstLine > 0 && lines_.back().ending.empty()) --change.firstLine;
        EnsureLastLineEnded();
        lines_.push_back(ParseLine("[" + TrimIniBlanks(section) + "]", "\r\n"));
        lines_.push_back(ParseLine(TrimIniBlanks(key) + "=" + value, "\r\n"));
        return change;
    }
    std::size_t at = FindKey(header + 1, end, key);
    if (at != std::string::npos) {
        std::string ending = lines_[at].ending.empty() ? "\r\n" : lines_[at].ending;
        Line replaced = ParseLine(lines_[at].name + "=" + value, ending);
        change.firstLine = at;
        change.none = replaced.raw == lines_[at].raw && replaced.ending == lines_[at].ending;
        change.oneLine = replaced.raw.size() + replaced.ending.size() ==
                         lines_[at].raw.size() + lines_[at].ending.size();
        lines_[at] = std::move(replaced);
        return change;
    }
    // After the section's last non-empty line, so that blank lines before the next section stay.
    std::size_t insertAt = end;
    while (insertAt > header + 1 && TrimIniBlanks(lines_[insertAt - 1].raw).empty())
        --insertAt;
    change.firstLine = insertAt;
    if (insertAt > 0 && lines_[insertAt - 1].ending.empty()) {
        lines_[insertAt - 1].ending = "\r\n";
        change.firstLine = insertAt - 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  ParseLine(TrimIniBlanks(key) + "=" + value, "\r\n"));
    return change;
}

void IniDocument::RemoveKey(const std::string& section, const std::string& key) {
    std::size_t header, end;
    if (!FindSection(section, &header, &end)) return;
    std::size_t at = FindKey(header + 1, end, key);
    if (at != std::string::npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
}

void IniDocument::RemoveSection(const std::string& section) {
    std::size_t header, end;
    if (!FindSection(section, &header, &end)) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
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
    std::size_t size = 0;
    for (std::size_t i = 0; i < first && i < lines_.size(); ++i)
        size += lines_[i].raw.size() + lines_[i].ending.size();
    return size;
}
