// Our INI reader and writer: the whole file is read into an IniDocument for every call, and
// written back whole after a change.
#include <cstring>

#include "os/os.h"
#include "profile/ini_document.h"
#include "profile/ini_file.h"

bool ReadIniFileText(const char* path, std::string* text) {
    text->clear();
    return os::ReadWholeFile(path, text);
}

namespace {

bool WriteWholeFile(const char* path, const std::string& text) {
    os::ErrorCode error = 0;
    os::FileHandle file = os::OpenFile(path, os::OpenMode::CreateTruncate, &error);
    if (file == os::kNoFile) return false;
    bool ok = os::WriteFile(file, text.data(), static_cast<unsigned long>(text.size()), &error);
    return os::CloseFile(file, &error) && ok;
}

std::size_t CopyValue(const std::string& value, char* buffer, std::size_t size) {
    std::size_t length = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return length;
}

// The names, each ended by a zero byte, and one more zero. A list that does not fit in size - 2
// bytes is cut there, as GetPrivateProfileStringA cuts it: its first size - 2 bytes, then two zero
// bytes; the result is size - 2.
std::size_t CopyKeyNames(const std::vector<std::string>& names, char* buffer, std::size_t size) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    if (list.size() <= size - 2) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return list.size();
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

}  // namespace

std::size_t PortableIniFile::GetString(const char* section, const char* key,
                                       const char* defaultValue, char* buffer, std::size_t size,
                                       const char* path) const {
    if (!buffer || size == 0) return 0;
    std::string text;
    ReadIniFileText(path, &text);
    IniDocument document(text);
    if (!key) return CopyKeyNames(document.KeyNames(section ? section : ""), buffer, size);
    const std::string* value = document.FindValue(section ? section : "", key);
    if (value) return CopyValue(UnquoteIniValue(*value), buffer, size);
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.pop_back();
    return CopyValue(fallback, buffer, size);
}

bool PortableIniFile::WriteString(const char* section, const char* key, const char* value,
                                  const char* path) {
    if (!section || !path) return false;
    std::string text;
    // A file that exists but cannot be read (locked, no permission) is never overwritten.
    if (!ReadIniFileText(path, &text) && os::FileExists(path)) return false;
    IniDocument document(text);
    if (!key)
        document.RemoveSection(section);
    else if (!value)
        document.RemoveKey(section, key);
    else
        document.SetValue(section, key, value);
    return WriteWholeFile(path, document.Text());
}

std::string ReadIniString(const IniFile& ini, const char* path, const char* section,
                          const char* key, const char* defaultValue, std::size_t size) {
    std::string buffer(size, '\0');
    std::size_t length = ini.GetString(section, key, defaultValue, &buffer[0], size, path);
    buffer.resize(length);
    return buffer;
}
