// INI file access. One interface with two implementations: the platform's private-profile
// functions (Windows only) and our own reader and writer (every platform). The profile layer reads
// and writes through DefaultIniFile(); tools and tests may pick an implementation themselves.
//
// File paths are program paths (C:\DIR\SETUP.INI); our implementation maps them to host paths
// through the os seam.
//
// What both implementations do:
// - A section starts at a line "[name]"; a key is a line "key=value". Section and key names
//   compare without regard to ASCII letter case.
// - A value is returned without the blanks around it and without one pair of enclosing single or
//   double quotes.
// - A missing file or section reads as empty. Of duplicate sections only the first counts; of
//   duplicate keys in a section the first gives the value, and the key list names each line.
// - Lines beginning with ';' and lines without '=' are not listed as keys.
// - Writing a key creates the file, the section and the key as needed and replaces the value of an
//   existing key in place.
#pragma once

#include <cstddef>
#include <string>

class IniFile {
  public:
    virtual ~IniFile() = default;

    // The contract of GetPrivateProfileStringA. `size` is the buffer size in bytes (at least 1).
    // - With a key: copies the key's value, or `defaultValue` (without trailing blanks) when the
    //   key is missing, cut to size - 1 characters and zero-terminated; returns its length.
    // - With a null key: copies the names of the section's keys that have a value, in file order,
    //   each ended by a zero byte, and one more zero byte after the last; returns the bytes
    //   written without that last zero. When the names and their zero bytes take more than
    //   size - 2 bytes, the first size - 2 of them are copied and followed by a zero byte (ours
    //   also zeroes the last byte), and the result is size - 2.
    // A null section is not supported by our implementation.
    virtual std::size_t GetString(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, std::size_t size, const char* path) const = 0;

    // The contract of WritePrivateProfileStringA: writes `value` under `key`, creating the file,
    // the section and the key when needed. A null value removes the key, a null key the whole
    // section. True on success.
    virtual bool WriteString(const char* section, const char* key, const char* value,
                             const char* path) = 0;
};

// Our own reader and writer. It keeps every line of the file it does not change, replaces a
// key's line in place and writes new lines with CR LF.
class PortableIniFile : public IniFile {
  public:
    std::size_t GetString(const char* section, const char* key, const char* defaultValue,
                          char* buffer, std::size_t size, const char* path) const override;
    bool WriteString(const char* section, const char* key, const char* value,
                     const char* path) override;
};

#ifdef _WIN32
// The platform's GetPrivateProfileStringA and WritePrivateProfileStringA.
class PlatformIniFile : public IniFile {
  public:
    std::size_t GetString(const char* section, const char* key, const char* defaultValue,
                          char* buffer, std::size_t size, const char* path) const override;
    bool WriteString(const char* section, const char* key, const char* value,
                     const char* path) override;
};
#endif

// The implementation the setup uses: PlatformIniFile on Windows, PortableIniFile elsewhere.
IniFile& DefaultIniFile();

// Reads one value into a std::string through `ini` with a buffer of `size` bytes (the setup's
// values use 256 and pass 255).
std::string ReadIniString(const IniFile& ini, const char* path, const char* section,
                          const char* key, const char* defaultValue, std::size_t size);

// The text of the file at `path` (a program path); false when it cannot be opened or read (a
// missing file reads as empty).
bool ReadIniFileText(const char* path, std::string* text);
