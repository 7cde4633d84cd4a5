// Fuzz target: our INI reader and writer on arbitrary text. The text it writes back must parse to
// the same keys and values, and an edit must be readable afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/ini_document.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument document(text);

    // The first line names the section to probe, so the fuzzer can aim at real sections.
    std::string section = text.substr(0, text.find('\n'));
    if (section.size() > 2 && section.front() == '[')
        section = section.substr(1, section.size() - 2);

    IniDocument reread(document.Text());
    for (const std::string& key : document.KeyNames(section)) {
        const std::string* value = document.FindValue(section, key);
        const std::string* again = reread.FindValue(section, key);
        Check((value == nullptr) == (again == nullptr));
        Check(value == nullptr || *again == *value);
    }

    // An edit adds or replaces one key and leaves the document readable.
    document.SetValue(section.empty() ? "s" : section, "fuzzkey", "v");
    IniDocument edited(document.Text());
    if (section.find_first_of("[]\r\n") == std::string::npos && TrimIniBlanks(section) == section &&
        !section.empty()) {
        const std::string* value = edited.FindValue(section, "fuzzkey");
        Check(value != nullptr && *value == "v");
    }
    return 0;
}
