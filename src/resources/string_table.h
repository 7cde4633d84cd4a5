// The program's string table: texts by numeric id. On Windows they come from the STRINGTABLE linked
// into the program (strings.rc); natively from the same list compiled in. A missing id gives "".
#pragma once

#include <string>

#include "resources/string_ids.h"

// Any id, named (StringId) or carried by an exception.
std::string LoadResourceString(unsigned id);
