// The names of the string table's ids, made from the one list of texts (strings.inc), so that a
// text is asked for by name and its number is written only there.
#pragma once

enum StringId : unsigned {
#define SETUP_STRING(name, id, text) name = (id),
#include "resources/strings.inc"
#undef SETUP_STRING
};
