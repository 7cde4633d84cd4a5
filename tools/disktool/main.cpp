// disktool: builds diskette sets for Tandril Setup and inspects their archives and profiles.
#include <cstdio>
#include <cstring>

#include "disktool/commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

const Command kCommands[] = {
    {"build", RunBuild, "build MANIFEST OUTDIR   write a diskette set from a manifest"},
    {"list", RunList, "list ARCHIVE            show the members of a (multi-part) archive"},
    {"test", RunTest, "test ARCHIVE            expand every member and check its CRC"},
    {"extract", RunExtract, "extract ARCHIVE OUTDIR  expand the members with their time stamps"},
    {"check", RunCheck, "check SETDIR            verify a diskette set against its profile"},
    {"plan", RunPlan, "plan PROFILE [--main C:\\DIR]  show what an install would do"},
};

int Usage() {
    std::fprintf(stderr, "usage: disktool COMMAND ARGS...\n");
    for (const Command& c : kCommands)
        std::fprintf(stderr, "  disktool %s\n", c.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
    return Usage();
}
