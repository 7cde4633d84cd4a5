#include "engine/install_journal.h"

#include <cstdio>

#include "toolkit/exceptions.h"

namespace {

const char kKinds[] = "DFPXASRLNGIKVUC";

// FNV-1a over the line's text before the checksum: a cut or a stray byte shows as a mismatch.
std::uint32_t LineChecksum(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

bool KnownKind(char c) {
    for (const char* k = kKinds; *k != '\0'; ++k)
        if (*k == c) return true;
    return false;
}

// One line without its line end; false when it is not a whole entry.
bool ParseLine(const std::string& line, JournalEntry* entry) {
    if (line.size() < 2 || !KnownKind(line[0]) || line[1] != '|') return false;
    std::size_t pathEnd = line.find('|', 2);
    if (pathEnd == std::string::npos) return false;
    std::size_t otherEnd = line.find('|', pathEnd + 1);
    if (otherEnd == std::string::npos) return false;
    std::string sum = line.substr(otherEnd + 1);
    if (sum.size() != 9 || sum.back() != '|') return false;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08x|",
                  static_cast<unsigned>(LineChecksum(line.substr(0, otherEnd + 1))));
    if (sum != expected) return false;
    entry->kind = static_cast<ChangeKind>(line[0]);
    entry->path = line.substr(2, pathEnd - 2);
    entry->other = line.substr(pathEnd + 1, otherEnd - pathEnd - 1);
    return true;
}

[[noreturn]] void ThrowWriteFailure(os::ErrorCode error, const std::string& path) {
#if defined(_WIN32)
    CFileException::ThrowOsError(error, path.c_str());
#else
    CFileException::ThrowErrno(static_cast<int>(error), path.c_str());
#endif
}

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unhex(const std::string& text, std::string* bytes) {
    if (text.size() % 2 != 0) return false;
    bytes->clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        *bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

}  // namespace

std::string EncodeRegistryValue(const RegistryValueRecord& value) {
    std::string text = Hex(value.name) + ':';
    if (!value.existed) return text + '-';
    return text + std::to_string(value.type) + ':' + Hex(value.data);
}

bool DecodeRegistryValue(const std::string& text, RegistryValueRecord* value) {
    std::size_t nameEnd = text.find(':');
    if (nameEnd == std::string::npos || !Unhex(text.substr(0, nameEnd), &value->name)) return false;
    std::string rest = text.substr(nameEnd + 1);
    if (rest == "-") {
        value->existed = false;
        value->type = 0;
        value->data.clear();
        return true;
    }
    std::size_t typeEnd = rest.find(':');
    if (typeEnd == std::string::npos || typeEnd == 0 || typeEnd > 10) return false;
    unsigned long type = 0;
    for (std::size_t i = 0; i < typeEnd; ++i) {
        if (rest[i] < '0' || rest[i] > '9') return false;
        type = type * 10 + static_cast<unsigned long>(rest[i] - '0');
    }
    if (!Unhex(rest.substr(typeEnd + 1), &value->data)) return false;
    value->existed = true;
    value->type = type;
    return true;
}

std::string JournalLine(const JournalEntry& entry) {
    std::string text;
    text += static_cast<char>(entry.kind);
    text += '|' + entry.path + '|' + entry.other + '|';
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x|", static_cast<unsigned>(LineChecksum(text)));
    return text + sum + "\r\n";
}

std::vector<JournalEntry> ParseJournal(const std::string& text) {
    std::vector<JournalEntry> entries;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        JournalEntry entry;
        if (!ParseLine(text.substr(start, end - start), &entry)) break;
        entries.push_back(std::move(entry));
        start = end + 2;
    }
    return entries;
}

std::vector<JournalEntry> ReadJournal(const std::string& path) {
    os::ErrorCode error = 0;
    os::FileHandle file = os::OpenFile(path.c_str(), os::OpenMode::ReadShared, &error);
    if (file == os::kNoFile) return {};
    std::string text;
    char block[4096];
    for (;;) {
        long got = os::ReadFile(file, block, sizeof block, &error);
        if (got <= 0) break;
        text.append(block, static_cast<std::size_t>(got));
    }
    os::CloseFile(file, &error);
    return ParseJournal(text);
}

bool IsRemovalJournal(const std::vector<JournalEntry>& entries) {
    return !entries.empty() && entries.front().kind == ChangeKind::removalBegun;
}

void JournalWriter::Resume(std::vector<JournalEntry> earlier) {
    Close();
    entries_ = std::move(earlier);
    size_ = 0;
    for (const JournalEntry& entry : entries_)
        size_ += static_cast<unsigned long>(JournalLine(entry).size());
    resumed_ = true;
}

void JournalWriter::Write(ChangeKind kind, const std::string& path, const std::string& other) {
    JournalEntry entry{kind, path, other};
    // Paths hold no '|' nor line ends; one that did could not be read back.
    if (path.find_first_of("|\r\n") != std::string::npos ||
        other.find_first_of("|\r\n") != std::string::npos)
        CFileException::Throw(CFileException::badPath, path_.c_str());
    os::ErrorCode error = 0;
    if (file_ == os::kNoFile) {
        // Shared, so that the journal can be read while the run holds it; a journal left from
        // before is appended to only when the run resumes it.
        if (!resumed_) {
            os::RemoveFile(path_.c_str());
            size_ = 0;
        }
        file_ = os::OpenFile(path_.c_str(), os::OpenMode::ReadWriteShared, &error);
        if (file_ == os::kNoFile) ThrowWriteFailure(error, path_);
    }
    std::string line = JournalLine(entry);
    const unsigned long length = static_cast<unsigned long>(line.size());
    if (resumed_) {
        // The first line of a resumed journal goes after the whole ones, and the file ends after
        // it; the later ones follow it where the file's position stands.
        if (!os::WriteFileAt(file_, size_, line.data(), length, os::FileEnd::AfterWrite, &error) ||
            !os::SeekFile(file_, size_ + length, &error))
            ThrowWriteFailure(error, path_);
        resumed_ = false;
    } else if (!os::WriteFile(file_, line.data(), length, &error)) {
        // One plain write a line: the journal is read by its own reader, which needs no new
        // time stamp after each write, as the platform's profile reader does.
        ThrowWriteFailure(error, path_);
    }
    size_ += length;
    entries_.push_back(std::move(entry));
}

void JournalWriter::Close() {
    if (file_ == os::kNoFile) return;
    os::ErrorCode error = 0;
    os::CloseFile(file_, &error);
    file_ = os::kNoFile;
}

void JournalWriter::Discard() {
    Close();
    os::RemoveFile(path_.c_str());
    entries_.clear();
}
