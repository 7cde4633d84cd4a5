// Fuzz target: the command-line parser on arbitrary text, with the option values derived from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/command_line.h"
#include "toolkit/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        CommandLine commandLine(text.c_str());
        ParsedOptions options = ApplyOptions(commandLine);
        (void)options;
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
