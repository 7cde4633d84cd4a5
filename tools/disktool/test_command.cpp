// disktool test ARCHIVE: expands every member into a scratch file and checks its CRC.
#include <cstdio>

#include "disktool/archive_walk.h"
#include "disktool/commands.h"
#include "disktool/error_text.h"
#include "disktool/progress.h"
#include "disktool/scratch_folder.h"
#include "errors/setup_exceptions.h"

int RunTest(const ParsedArguments& arguments) {
    ScratchFolder scratch;
    int failures = 0;
    int code = WalkArchive(
        "test", arguments.Operand(0),
        [&](DisketteSetReader& reader, ArchiveEntry& entry) {
            entry.SetOutputPath(scratch.File().c_str());
            try {
                reader.Extract(entry);
            } catch (CException* e) {
                bool crcOnly = e->IsKindOf(RuntimeClassOf<CMultiFileException>()) &&
                               static_cast<CMultiFileException*>(e)->m_cause ==
                                   CMultiFileException::crcMismatch;
                if (!crcOnly) {
                    entry.Abort();
                    scratch.Clear();
                    throw;
                }
                // After a CRC mismatch the reader stands at the next header: go on.
                PrintLine(stdout, "FAILED  %s: %s\n", PrintableName(entry.Header().Name()).c_str(),
                          DescribeAndDelete(e).c_str());
                ++failures;
                scratch.Clear();
                return false;
            }
            PrintLine(stdout, "OK      %s\n", PrintableName(entry.Header().Name()).c_str());
            scratch.Clear();
            return true;
        },
        RecordedHeaderDigest(arguments.Operand(0)));
    if (code == 0) std::printf("all members are intact\n");
    return code;
}
