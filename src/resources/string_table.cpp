/*
 * Finds a text by its id, through LoadStringA on the running module or by binary search in
 * kStrings.
 */
#include "resources/string_table.h"

#ifdef _WIN32
#include <windows.h>

std::string LoadResourceString(unsigned id) {
    char buffer[2048];
    int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

#else
#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    unsigned id;
    const char* text;
};

#define SETUP_STRING(name, id, text) {id, text},
const StringEntry kStrings[] = {
#include "resources/strings.inc"
};
#undef SETUP_STRING

}  // namespace

std::string LoadResourceString(unsigned id) {
    // The search needs strings.inc in ascending id order. A missing id lands on the next larger
    // one or the end, hence both tests below.
    auto found = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                  [](const StringEntry& e, unsigned key) { return e.id < key; });
    return found != std::end(kStrings) && found->id == id ? found->text : "";
}
#endif
