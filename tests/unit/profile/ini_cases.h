// INI files with queries and their expected answers. The unit tests run them through our reader
// and writer; the Win32 conformance test runs them through the platform's functions and ours and
// expects the same answers from both.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "profile/ini_file.h"

struct IniWrite {
    std::string section;
    std::optional<std::string> key;    // none: remove the section
    std::optional<std::string> value;  // none: remove the key
};

struct IniQuery {
    std::string section;
    std::optional<std::string> key;  // none: list the key names
    std::string defaultValue;
    std::size_t size;
    // The answer: the result and the buffer's first result + 1 bytes.
    std::size_t result;
    std::string bytes;
};

struct IniCase {
    std::string name;
    std::optional<std::string> text;  // none: the file does not exist
    std::vector<IniWrite> writes;     // applied in order before the queries
    std::vector<IniQuery> queries;
};

std::vector<IniCase> IniCases();

struct IniAnswer {
    std::size_t result;
    std::string bytes;
};

// Writes the case's file at `path` (or makes sure it is missing), applies the writes through `ini`
// and returns false when one of them fails.
bool PrepareIniCase(IniFile& ini, const IniCase& c, const std::string& path);
IniAnswer AskIni(const IniFile& ini, const std::string& path, const IniQuery& q);
// A readable form of an answer for failure messages (zero bytes shown as \0).
std::string Describe(const IniAnswer& answer);
