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

    // Edits across every section the text holds (each insert moves the sections after it), then
    // the edited document answers as its own text read again.
    for (const IniDocument::Section& each : reread.Sections()) {
        document.SetValue(each.name, "fuzzadded", "w");
        if (!each.keys.empty()) document.SetValue(each.name, each.keys.front().name, "changed");
        if (each.keys.size() > 1) document.RemoveKey(each.name, each.keys[1].name);
    }
    IniDocument final(document.Text());
    for (const IniDocument::Section& each : final.Sections()) {
        Check(document.KeyNames(each.name) == final.KeyNames(each.name));
        for (const IniDocument::KeyLine& key : each.keys) {
            const std::string* value = document.FindValue(each.name, key.name);
            const std::string* again = final.FindValue(each.name, key.name);
            Check((value == nullptr) == (again == nullptr));
            Check(value == nullptr || *again == *value);
        }
    }
    Check(document.TextSizeBefore(static_cast<std::size_t>(-1)) == document.Text().size());
    return 0;
}
