// The uninstall log's writer and reader at a given number of records, natively, each a whole
// process for bench/log-bench.sh:
//   log_bench write LOG N   a copy run's records of N files of one group (each one written into
//                           the file at once, as the install does), then their "installed
//                           files" records at Close
//   log_bench read LOG      what a removal reads before its first delete: the text read once,
//                           every record of the group's and of the "installed files" section
//                           parsed; prints the number of records
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/installed_files.h"
#include "engine/uninstall_log.h"
#include "engine/uninstall_log_writer.h"
#include "paths/install_path.h"
#include "profile/profile_section.h"

namespace {

const char kGroup[] = "Bench";

int Write(const char* logFile, long count) {
    UninstallLogWriter writer{InstallPath(logFile)};
    char name[32];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "F%07ld.DAT", i);
        writer.Write(kGroup, InstallPath(std::string("/BENCH/") + name), 0, true, false);
        InstalledFile file;
        file.name = name;
        file.size = 4096;
        file.crc = static_cast<std::uint32_t>(i) * 2654435761u;
        file.origin.diskette = 1;
        file.origin.file = "DATA.AR1";
        file.origin.inArchive = true;
        writer.WriteInstalledFile(file);
    }
    writer.Close();
    return 0;
}

int Read(const char* logFile) {
    const std::unique_ptr<ProfileText> text = ProfileText::Read(InstallPath(logFile));
    const ProfileSource log(*text);
    long records = 0;
    log.ReadSection(kGroup, [&](const std::string& key, const std::string& value) {
        records += ReadLogRecord(value, key).destinationId == 0 ? 1 : 0;
    });
    log.ReadSection(kInstalledFilesSection, [&](const std::string& key, const std::string& value) {
        InstalledFile file;
        records += ParseInstalledFile(key, value, &file) ? 1 : 0;
    });
    std::printf("%ld\n", records);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "write") return Write(argv[2], std::atol(argv[3]));
    if (argc == 3 && std::string(argv[1]) == "read") return Read(argv[2]);
    std::fprintf(stderr, "usage: log_bench write LOG N | log_bench read LOG\n");
    return 2;
}
