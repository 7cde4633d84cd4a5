// disktool: builds diskette sets for Tandril Setup and inspects their archives and profiles.
#include <cstdio>
#include <cstring>
#include <string>

#include "disktool/commands.h"
#include "disktool/options.h"
#include "disktool/progress.h"

namespace {

// A null second field marks an option that takes no value. This and kCapacity must stay above
// kCommands, which copies them while it is initialised: objects of one source file are initialised
// from top to bottom.
const OptionSpec kQuiet = {"--quiet", nullptr, "draw no progress bar, even on a terminal"};
// The default is 2880 sectors less 33 for the boot sector, the two FATs and the root directory:
// 2847 * 512 = 1457664. The last two fields are the smallest and largest value, so 0 is outside
// the range.
const OptionSpec kCapacity = {"--capacity", "BYTES",
                              "bytes per diskette (default 1457664, what a formatted 1.44 MB "
                              "diskette holds)",
                              1, UINT64_MAX};

// The one table behind dispatch, the usage text and the command help. An entry gives, in order,
// the name, the operands, the one-line summary, the longer text with its own line breaks, the
// options and the function main calls. The usage text follows the order of the entries.
const CommandSpec kCommands[] = {
    {"build",
     {"MANIFEST", "OUTDIR"},
     "write a diskette set from a manifest",
     "Writes OUTDIR/DISK01 ... DISKnn: the profile SETUP.ini, the setup program (--setup), the\n"
     "archives (cut into part files across diskettes) and the plain files the manifest names\n"
     "(see disktool-manifest(5) or MANIFEST.md). OUTDIR must be empty or absent.",
     {kCapacity,
      {"--cluster", "BYTES", "files take whole clusters of this size (default 512)", 1, UINT64_MAX},
      {"--setup", "FILE", "copied to DISK01 as SETUP.EXE (default: setup in [set])"},
      {"--images", nullptr,
       "also write DISK01.IMG ...: 1.44 MB FAT12 images with the diskettes' labels (needs "
       "mtools: mformat, mcopy)"},
      {"--level", "1-9", "zlib level of the compressed members (default 6, or level in [set])", 1,
       9},
      {"--jobs", "N", "members packed at once (default: one per core the process may use)", 1, 256},
      {"--sign", "CERT.p12",
       "sign SETUP.EXE with Authenticode (SHA-256) with the key and certificate of this PKCS#12 "
       "file, through osslsigncode"},
      {"--sign-password-file", "FILE",
       "the PKCS#12 password is the first line of FILE (handed over as a file, never shown)"},
      {"--timestamp", "URL", "have this RFC 3161 server time-stamp the signature (default: none)"},
      kQuiet},
     RunBuild},
    {"init",
     {"FOLDER"},
     "write a starting manifest for a product folder",
     "Writes a manifest that build takes as it is: one group, every file below FOLDER in one\n"
     "archive with the method chosen per member, destination 0 named after the folder (build\n"
     "adds one for each subfolder), and mvktd.exe as the Program Manager item when FOLDER holds\n"
     "it. Source paths are relative to the manifest's folder.",
     {{"--output", "MANIFEST",
       "write it into this new file, outside FOLDER (default: standard output)"}},
     RunInit},
    {"list",
     {"ARCHIVE"},
     "show the members of a (multi-part) archive",
     "One line per member: name, expanded and stored size, method, destination, attributes, time\n"
     "and CRC. Later parts are found beside the first or in the next diskette's folder.",
     {kQuiet},
     RunList},
    {"test",
     {"ARCHIVE"},
     "expand every member and check its CRC",
     "Expands every member into a scratch file and checks its entry CRC; one line per member.\n"
     "With the set's profile beside the archive or in its first diskette folder, the member\n"
     "headers are checked against the digest of the archive's record too.",
     {kQuiet},
     RunTest},
    {"extract",
     {"ARCHIVE", "OUTDIR"},
     "expand the members with their time stamps",
     "Expands the members into OUTDIR with their time stamps and attributes. Only the last\n"
     "component of a member name is used; unsafe names are refused.",
     {kQuiet},
     RunExtract},
    {"plan",
     {"PROFILE"},
     "show what an install would do",
     "Loads the profile with the setup's readers, puts destination 0 at --main (default: its\n"
     "relative directory on drive C), selects install type 2 and shows the destinations, groups,\n"
     "targets, the source files in copy order and the progress total.",
     {{"--main", "C:\\DIR", "the folder destination 0 resolves to"}},
     RunPlan},
    {"check",
     {"SETDIR"},
     "verify a diskette set against its profile",
     "Verifies the set in SETDIR (DISK01 ... folders, one folder holding every diskette, or the\n"
     "images DISK01.IMG ...) against its own profile with the setup's readers: files on their\n"
     "diskettes, archive parts, headers, every member expanded with its CRC checked, safe\n"
     "names, sizes and member counts, destinations, targets, names per folder, capacity, and\n"
     "the signature of SETUP.EXE (through osslsigncode) when it has one. One\n"
     "line per problem and a summary; exit 0 only when the set is sound.",
     {{"--images", nullptr,
       "read the images even where the folders lie beside them (needs "
       "mtools)"},
      {"--capacity", "BYTES", "bytes per diskette (default 1457664)", 1, UINT64_MAX},
      {"--cluster", "BYTES", "cluster size for the capacity (default 512)", 1, UINT64_MAX},
      {"--ca-file", "FILE",
       "trust the certificates of this PEM file for the signature of SETUP.EXE (default: the "
       "system's)"},
      kQuiet},
     RunCheck},
};

// Compares the whole word and its case, so neither "List" nor "lis" finds anything. The result
// points into kCommands and stays valid for the whole run; both callers turn null into a message
// and exit code 2.
const CommandSpec* FindCommand(const char* name) {
    for (const CommandSpec& c : kCommands)
        if (std::strcmp(name, c.name) == 0) return &c;
    return nullptr;
}

// The caller picks the stream: stdout when the text was asked for, stderr when it follows a wrong
// call, so that redirected output does not mix with it.
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: disktool COMMAND ARGS...\n");
    for (const CommandSpec& c : kCommands) {
        std::string call = c.name;
        for (const char* operand : c.operands)
            call += std::string(" ") + operand;
        if (!c.options.empty()) call += " [options]";
        // The call is padded to 34 columns: "list ARCHIVE [options]" has 22 characters and gets 12
        // blanks. A longer call is not cut but pushes its summary out of line; the longest here,
        // for extract, has 32.
        std::fprintf(out, "  disktool %-34s %s\n", call.c_str(), c.summary);
    }
    std::fprintf(out, "  disktool %-34s %s\n  disktool %-34s %s\n", "help [COMMAND]",
                 "this text, or one command and its options", "--version",
                 "the version of disktool");
}

// Gets only the words after "help", so "disktool help list" arrives with argc 1 and argv[0]
// "list". The exit codes are printed only with the full text that was asked for, not after a
// fault.
int Help(int argc, char** argv) {
    if (argc == 0) {
        PrintUsage(stdout);
        PrintExitCodes(stdout);
        return 0;
    }
    // Null stands for two faults, an unknown name and more than one word; the test of argc below
    // tells them apart for the message.
    const CommandSpec* command = argc == 1 ? FindCommand(argv[0]) : nullptr;
    if (!command) {
        if (argc == 1)
            std::fprintf(stderr, "disktool help: unknown command '%s'\n", argv[0]);
        else
            std::fprintf(stderr, "disktool help: one command at a time\n");
        PrintUsage(stderr);
        return 2;
    }
    PrintCommandHelp(*command, stdout);
    return 0;
}

}  // namespace

// The words that are no commands are handled before the lookup, since kCommands has no entry for
// them. After that the exit code comes from ParseArguments or from the command's own function.
int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const char* word = argv[1];
    if (std::strcmp(word, "--version") == 0) {
        std::printf("disktool %s\n", DISKTOOL_VERSION);
        return 0;
    }
    if (std::strcmp(word, "help") == 0 || std::strcmp(word, "--help") == 0 ||
        std::strcmp(word, "-h") == 0)
        return Help(argc - 2, argv + 2);
    const CommandSpec* command = FindCommand(word);
    if (!command) {
        std::fprintf(stderr, "disktool: unknown %s '%s'\n", word[0] == '-' ? "option" : "command",
                     word);
        PrintUsage(stderr);
        return 2;
    }
    ParsedArguments arguments;
    // A result of 0 or more ends the program with that exit code; only a negative one means that
    // the command is to run.
    int code = ParseArguments(*command, argc - 2, argv + 2, &arguments);
    if (code >= 0) return code;
    // Has to come before the command runs, so that the setting is in place when its work starts.
    if (arguments.Has("--quiet")) SetProgressShown(false);
    return command->run(arguments);
}
