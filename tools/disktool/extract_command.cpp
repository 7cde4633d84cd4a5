// disktool extract ARCHIVE OUTDIR: expands the members with their time stamps and attributes.
#include <cstdio>
#include <filesystem>

#include "disktool/archive_walk.h"
#include "disktool/commands.h"
#include "disktool/error_text.h"
#include "disktool/progress.h"

int RunExtract(const ParsedArguments& arguments) {
    std::filesystem::path outDir = AbsoluteHostPath(arguments.Operand(1));
    std::error_code failed;
    std::filesystem::create_directories(outDir, failed);
    if (failed) {
        std::fprintf(stderr, "disktool extract: cannot create %s\n", outDir.string().c_str());
        return 1;
    }
    return WalkArchive("extract", arguments.Operand(0),
                       [&](DisketteSetReader& reader, ArchiveEntry& entry) {
                           // Only the last name component is used; unsafe names are refused
                           // (CFileException 3).
                           std::string target = (outDir / entry.GetMemberFileName()).string();
                           entry.SetOutputPath(target.c_str());
                           reader.Extract(entry);
                           PrintLine(stdout, "%s\n", PrintableName(target).c_str());
                           return true;
                       });
}
