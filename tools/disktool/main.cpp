// disktool: builds diskette sets for Tandril Setup and inspects their archives and profiles.
#include <cstdio>
#include <cstring>

#include "disktool/commands.h"

namespace {

// Picks the command named by the first argument and hands it the remaining ones; its return value
// becomes the exit code of the program. One table drives the dispatch, the usage summary and the
// detailed help, so a new command needs just a new row there. The help and version options are
// handled before the table is searched.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    // Starts with the command's own name, because PrintUsage puts only "disktool " in front of it.
    const char* usage;
    const char* help;  // what `disktool help NAME` adds to the usage
};

// The summary lists the commands in this order. Each `name` must be unique, as both searches stop
// at the first match, and each `help` must end with a newline because kExitCodes is printed
// straight after it.
const Command kCommands[] = {
    {"build", RunBuild, "build MANIFEST OUTDIR   write a diskette set from a manifest",
     "usage: disktool build MANIFEST OUTDIR [--capacity BYTES] [--cluster BYTES] [--setup "
     "SETUP.EXE] [--images]\n\n"
     "Writes OUTDIR/DISK01 ... DISKnn: the profile SETUP.ini, the setup program (--setup), the\n"
     "archives (cut into part files across diskettes) and the plain files the manifest names\n"
     "(see MANIFEST.md). OUTDIR must be empty or absent.\n\n"
     "  --capacity BYTES  bytes per diskette (default 1457664, what a formatted 1.44 MB\n"
     "                    diskette holds)\n"
     "  --cluster BYTES   files take whole clusters of this size (default 512)\n"
     "  --setup FILE      copied to DISK01 as SETUP.EXE\n"
     "  --images          also write DISK01.IMG ...: 1.44 MB FAT12 images with the diskettes'\n"
     "                    labels (needs mtools: mformat, mcopy)\n"},
    {"list", RunList, "list ARCHIVE            show the members of a (multi-part) archive",
     "usage: disktool list ARCHIVE\n\n"
     "One line per member: name, expanded and stored size, method, destination, attributes, time\n"
     "and CRC. Later parts are found beside the first or in the next diskette's folder.\n"},
    {"test", RunTest, "test ARCHIVE            expand every member and check its CRC",
     "usage: disktool test ARCHIVE\n\n"
     "Expands every member into a scratch file and checks its entry CRC; one line per member.\n"},
    {"extract", RunExtract, "extract ARCHIVE OUTDIR  expand the members with their time stamps",
     "usage: disktool extract ARCHIVE OUTDIR\n\n"
     "Expands the members into OUTDIR with their time stamps and attributes. Only the last\n"
     "component of a member name is used; unsafe names are refused.\n"},
    {"plan", RunPlan, "plan PROFILE [--main C:\\DIR]  show what an install would do",
     "usage: disktool plan PROFILE [--main C:\\DIR]\n\n"
     "Loads the profile with the setup's readers, puts destination 0 at --main (default: its\n"
     "relative directory on drive C), selects install type 2 and shows the destinations, groups,\n"
     "targets, the source files in copy order and the progress total.\n"},
    {"check", RunCheck, "check SETDIR            verify a diskette set against its profile",
     "usage: disktool check SETDIR [--images] [--capacity BYTES] [--cluster BYTES]\n\n"
     "Verifies the set in SETDIR (DISK01 ... folders, one folder holding every diskette, or the\n"
     "images DISK01.IMG ...) against its own profile with the setup's readers: files on their\n"
     "diskettes, archive parts, headers, every member expanded with its CRC checked, safe\n"
     "names, sizes and member counts, destinations, targets, names per folder, capacity. One\n"
     "line per problem and a summary; exit 0 only when the set is sound.\n\n"
     "  --images          read the images even where the folders lie beside them (needs mtools)\n"
     "  --capacity BYTES  bytes per diskette (default 1457664)\n"
     "  --cluster BYTES   cluster size for the capacity (default 512)\n"},
};

const char kExitCodes[] =
    "\nExit codes: 0 done (check: the set is sound); 1 the command failed or found a problem;\n"
    "2 a usage error.\n";

// The caller chooses the stream: stdout when help was asked for, stderr when the command line was
// wrong.
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: disktool COMMAND ARGS...\n");
    for (const Command& c : kCommands)
        std::fprintf(out, "  disktool %s\n", c.usage);
    std::fprintf(out,
                 "  disktool help COMMAND   more about one command\n"
                 "  disktool --version      the version of disktool\n");
}

// Exit code 2 marks a usage error, apart from the 1 of a command that ran and failed.
int Usage() {
    PrintUsage(stderr);
    return 2;
}

// Takes the arguments after the word help. With none it prints the summary, and with one known
// name that command's text, both with exit code 0.
int Help(int argc, char** argv) {
    if (argc == 0) {
        PrintUsage(stdout);
        std::fputs(kExitCodes, stdout);
        return 0;
    }
    for (const Command& c : kCommands)
        if (argc == 1 && std::strcmp(argv[0], c.name) == 0) {
            std::fputs(c.help, stdout);
            std::fputs(kExitCodes, stdout);
            return 0;
        }
    // Reached for an unknown name and also for more than one argument: `help list test` matches no
    // row, since the loop asks for argc == 1.
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    // Without this check argv[1] could be the null pointer that ends the array, and strcmp below
    // would read it.
    if (argc < 2) return Usage();
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("disktool %s\n", DISKTOOL_VERSION);
        return 0;
    }
    if (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0)
        return Help(argc - 2, argv + 2);
    // Two entries are dropped, the program and the command name. For `disktool list A.1` the total
    // of 3 becomes argc 1, and argv[0] is "A.1".
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
    // No row matched the name.
    return Usage();
}
