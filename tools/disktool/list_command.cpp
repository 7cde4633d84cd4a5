// disktool list ARCHIVE: one line per member of a (multi-part) archive.
#include <cstdio>

#include "disktool/archive_walk.h"
#include "disktool/commands.h"
#include "disktool/error_text.h"
#include "disktool/progress.h"

// The heading and the rows use the same column widths, so a change to one format needs the same
// change in the other. The heading goes out before the walk starts, and the exit code is whatever
// WalkArchive returns.
int RunList(const ParsedArguments& arguments) {
    std::printf("%-24s %10s %10s %-7s %5s %-4s %-19s %-8s\n", "NAME", "EXPANDED", "STORED",
                "METHOD", "DEST", "ATTR", "TIME (UTC)", "CRC");
    return WalkArchive(
        "list", arguments.Operand(0), [](DisketteSetReader& reader, ArchiveEntry& entry) {
            const EntryHeader& h = entry.Header();
            // Sizes and CRC are the values the member's header states; this callback computes none
            // of them.
            PrintLine(stdout, "%-24s %10u %10u %-7s %5d %-4s %-19s %08x%s\n",
                      PrintableName(h.Name()).c_str(), h.expandedSize, h.storedSize,
                      MethodName(h.method), h.destinationId, FormatAttributes(h.attributes).c_str(),
                      FormatTime(h.modifiedTime).c_str(), h.crc,
                      h.continued ? "  (continues in the next part)" : "");
            reader.SkipMember(entry);
            return true;
        });
}
