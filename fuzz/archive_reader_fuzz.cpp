// Fuzz target: the archive reader on arbitrary part files. The input holds up to four part files
// separated by the marker "|PART|"; they are written as F.AR1, F.AR2, ... and read as one archive:
// every member is expanded (or skipped when its destination is -1 or it is large).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/multi_file_reader.h"
#include "os/os.h"
#include "toolkit/exceptions.h"

namespace {

const std::string& WorkFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tandril-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void WriteHostFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = WorkFolder();
    static const char kMarker[] = "|PART|";
    const std::size_t markerSize = sizeof kMarker - 1;

    std::string name = "F.AR1";
    std::size_t from = 0;
    for (int part = 0; part < 4; ++part) {
        std::size_t to = size;
        if (part < 3)
            for (std::size_t i = from; i + markerSize <= size; ++i)
                if (std::memcmp(data + i, kMarker, markerSize) == 0) {
                    to = i;
                    break;
                }
        WriteHostFile(folder + "/" + name, data + from, to - from);
        name.back() = static_cast<char>(name.back() + 1);
        if (to == size) {
            std::remove((folder + "/" + name).c_str());  // no stale part from an earlier input
            break;
        }
        from = to + markerSize;
    }

    MultiFileReader reader;
    ArchiveEntry entry;
    try {
        reader.OpenArchive((folder + "/F.AR1").c_str());
        for (int members = 0; members < 64 && reader.ReadNextEntry(entry); ++members) {
            const EntryHeader& h = entry.Header();
            if (h.destinationId == -1 || h.expandedSize > (4u << 20)) {
                reader.SkipMember(entry);
                continue;
            }
            entry.SetOutputPath((folder + "/OUT").c_str());
            try {
                reader.Extract(entry);
            } catch (CException* e) {
                e->Delete();
                entry.Abort();
                break;
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
