// disktool test ARCHIVE: expands every member into a scratch file and checks its CRC.
#include <cstdio>
#include <filesystem>
#include <random>

#include "disktool/archive_walk.h"
#include "disktool/commands.h"
#include "disktool/error_text.h"
#include "errors/setup_exceptions.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder for the scratch files, removed with them at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device seed;
        std::error_code failed;
        do {
            path_ = fs::temp_directory_path(failed) / ("disktool-" + std::to_string(seed()));
        } while (fs::exists(path_, failed));
        fs::create_directories(path_, failed);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        for (auto& item : fs::directory_iterator(path_, ignored))
            fs::permissions(item.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    std::string File() const { return (path_ / "member.tmp").string(); }
    // Makes the scratch file writable again (a member may be read-only) and removes it.
    void Clear() const {
        std::error_code ignored;
        fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove(File(), ignored);
    }

  private:
    fs::path path_;
};

}  // namespace

int RunTest(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: disktool test ARCHIVE\n");
        return 2;
    }
    ScratchFolder scratch;
    int failures = 0;
    int code = WalkArchive("test", argv[0], [&](DisketteSetReader& reader, ArchiveEntry& entry) {
        entry.SetOutputPath(scratch.File().c_str());
        try {
            reader.Extract(entry);
        } catch (CException* e) {
            bool crcOnly =
                e->IsKindOf(RuntimeClassOf<CMultiFileException>()) &&
                static_cast<CMultiFileException*>(e)->m_cause == CMultiFileException::crcMismatch;
            if (!crcOnly) {
                entry.Abort();
                scratch.Clear();
                throw;
            }
            // After a CRC mismatch the reader stands at the next header: go on.
            std::printf("FAILED  %s: %s\n", entry.Header().Name().c_str(),
                        DescribeAndDelete(e).c_str());
            ++failures;
            scratch.Clear();
            return false;
        }
        std::printf("OK      %s\n", entry.Header().Name().c_str());
        scratch.Clear();
        return true;
    });
    if (code == 0) std::printf("all members are intact\n");
    return code;
}
