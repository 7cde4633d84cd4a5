// disktool check SETDIR: verifies a diskette set (folders DISK01 ..., one folder holding every
// diskette, or diskette images) against its own profile; exit 0 only when the set is sound.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "disktool/commands.h"
#include "disktool/part_finder.h"
#include "disktool/set_check.h"

namespace {

const char kProfileName[] = "SETUP.ini";

int CheckUsage() {
    std::fprintf(stderr, "usage: disktool check SETDIR [--capacity BYTES] [--cluster BYTES]\n");
    return 2;
}

bool ParseCount(const char* text, std::uint64_t* value) {
    char* end = nullptr;
    unsigned long long n = std::strtoull(text, &end, 10);
    if (!*text || *end || n == 0) return false;
    *value = n;
    return true;
}

}  // namespace

int RunCheck(int argc, char** argv) {
    const char* setDir = nullptr;
    DiskSpace space;
    for (int i = 0; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--capacity") == 0 && hasValue) {
            if (!ParseCount(argv[++i], &space.capacity)) return CheckUsage();
        } else if (std::strcmp(argv[i], "--cluster") == 0 && hasValue) {
            if (!ParseCount(argv[++i], &space.clusterSize)) return CheckUsage();
        } else if (argv[i][0] == '-' || setDir) {
            return CheckUsage();
        } else {
            setDir = argv[i];
        }
    }
    if (!setDir) return CheckUsage();

    std::string root = AbsoluteHostPath(setDir), error;
    SetFolders folders;
    if (!folders.Find(root, kProfileName, &error)) {
        std::printf("%s\n", error.c_str());
        std::printf("disktool check: the set is not sound: no profile to check it against\n");
        return 1;
    }
    SetCheck check(folders, space);
    int problems = check.Run();
    std::string counts = std::to_string(check.DisketteCount()) + " diskette" +
                         (check.DisketteCount() == 1 ? "" : "s") + ", " +
                         std::to_string(check.FileCount()) + " files, " +
                         std::to_string(check.MemberCount()) + " archive members, " +
                         std::to_string(check.ByteCount()) + " bytes";
    if (problems == 0) {
        std::printf("disktool check: the set is sound (%s)\n", counts.c_str());
        return 0;
    }
    std::printf("disktool check: %d problem%s (%s)\n", problems, problems == 1 ? "" : "s",
                counts.c_str());
    return 1;
}
