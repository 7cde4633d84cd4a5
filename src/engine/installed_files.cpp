#include "engine/installed_files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "os/os.h"
#include "profile/ini_document.h"
#include "profile/name_case.h"

const char kInstalledFilesSection[] = "installed files";

namespace {

struct StateName {
    InstalledState state;
    const char* name;
};

const StateName kStateNames[] = {
    {InstalledState::installed, "installed"},
    {InstalledState::kept, "kept"},
    {InstalledState::restart, "restart"},
    {InstalledState::notPlaced, "not placed"},
};

// The whole text as a number of `base` within [low, high]; false for anything else (empty, a sign
// where none belongs, trailing text, out of range).
bool ParseWhole(const std::string& text, int base, long long low, long long high,
                long long* value) {
    if (text.empty() || text.size() > 12) return false;
    for (char c : text) {
        bool digit = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                : (c >= '0' && c <= '9') || c == '-';
        if (!digit) return false;
    }
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, base);
    if (errno != 0 || end != text.c_str() + text.size() || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

// "<diskette>|<file>" or "<diskette>|<part file>|<header offset>".
bool ParseOrigin(const std::string& text, FileOrigin* origin) {
    std::size_t first = text.find('|');
    if (first == std::string::npos) return false;
    long long diskette = 0, offset = 0;
    if (!ParseWhole(text.substr(0, first), 10, 1, INT16_MAX, &diskette)) return false;
    std::size_t second = text.find('|', first + 1);
    std::string file =
        text.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    if (file.empty()) return false;
    if (second != std::string::npos &&
        !ParseWhole(text.substr(second + 1), 10, 0, UINT32_MAX, &offset))
        return false;
    origin->diskette = static_cast<int>(diskette);
    origin->file = file;
    origin->inArchive = second != std::string::npos;
    origin->headerOffset = static_cast<std::uint32_t>(offset);
    return true;
}

}  // namespace

std::string InstalledFileKey(int destinationId, const std::string& name) {
    return std::to_string(static_cast<std::int16_t>(destinationId)) + "\\" + name;
}

std::string InstalledFileValue(const InstalledFile& file) {
    const char* state = "installed";
    for (const StateName& entry : kStateNames)
        if (entry.state == file.state) state = entry.name;
    char text[64];
    std::snprintf(text, sizeof text, "%lu|%08lX", static_cast<unsigned long>(file.size),
                  static_cast<unsigned long>(file.crc));
    // The state word ends the record, so that a line cut anywhere is refused.
    std::string value = text;
    const FileOrigin& origin = file.origin;
    if (origin.Known()) {
        value += "|" + std::to_string(origin.diskette) + "|" + origin.file;
        if (origin.inArchive) value += "|" + std::to_string(origin.headerOffset);
    }
    value += "|";
    value += state;
    return value;
}

bool ParseInstalledFile(const std::string& key, const std::string& value, InstalledFile* file) {
    std::size_t separator = key.find('\\');
    if (separator == std::string::npos || separator + 1 >= key.size()) return false;
    long long id = 0;
    if (!ParseWhole(key.substr(0, separator), 10, INT16_MIN, INT16_MAX, &id)) return false;
    std::size_t first = value.find('|');
    std::size_t second = first == std::string::npos ? first : value.find('|', first + 1);
    if (second == std::string::npos) return false;
    long long size = 0, crc = 0;
    if (!ParseWhole(value.substr(0, first), 10, 0, UINT32_MAX, &size)) return false;
    // Eight digits exactly: a CRC cut short would still read as a number.
    std::string crcText = value.substr(first + 1, second - first - 1);
    if (crcText.size() != 8 || !ParseWhole(crcText, 16, 0, UINT32_MAX, &crc)) return false;
    // The state word is the last field; the place the file was read from, when the record gives
    // it, lies between the CRC and the state.
    std::size_t last = value.rfind('|');
    FileOrigin origin;
    if (last != second && !ParseOrigin(value.substr(second + 1, last - second - 1), &origin))
        return false;
    std::string stateText = LowerCaseName(value.substr(last + 1));
    const StateName* state = nullptr;
    for (const StateName& entry : kStateNames)
        if (stateText == entry.name) state = &entry;
    if (state == nullptr) return false;
    file->destinationId = static_cast<std::int16_t>(id);
    file->name = key.substr(separator + 1);
    file->size = static_cast<std::uint32_t>(size);
    file->crc = static_cast<std::uint32_t>(crc);
    file->state = state->state;
    file->origin = origin;
    return true;
}

InstalledFileRecords ReadInstalledFiles(const InstallPath& logPath) {
    // The log is read once and its section walked in memory: through the platform's profile
    // calls, one per key, the reading would cost more than the check of the files.
    InstalledFileRecords records;
    std::string text;
    if (!os::ReadWholeFile(logPath, &text)) return records;
    IniDocument document(text);
    for (const std::string& key : document.KeyNames(kInstalledFilesSection)) {
        const std::string* value = document.FindValue(kInstalledFilesSection, key);
        InstalledFile file;
        if (value != nullptr && ParseInstalledFile(key, *value, &file))
            records.files.push_back(file);
        else
            ++records.unreadable;
    }
    return records;
}
