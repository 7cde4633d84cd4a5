#include <cstdio>

#include "disktool/commands.h"

// Placeholder until the command is written; fails loudly.
int RunExtract(int, char**) {
    std::fprintf(stderr, "disktool: this command is not available yet\n");
    return 2;
}
