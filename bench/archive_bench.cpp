// archive_bench: the measurements behind bench/archive-bench.sh.
//   archive_bench make-archive METHOD STORED CONTENT OUT.AR1  one member (METHOD 3 lzh, 4 zlib)
//   archive_bench extract ARCHIVE OUTFILE RUNS               our member expansion, best of RUNS
//   archive_bench inflate ZLIB_STREAM OUTFILE RUNS [crc]     a plain inflate loop, 1 MiB buffers
//                                                            (with crc: plus the entry CRC of the
//                                                            output, the work a member adds)
//   archive_bench crc MEGABYTES RUNS                          entry CRC throughput
//   archive_bench decode LH5_STREAM EXPANDED RUNS             the lh5 decoder alone, in memory
// Times go to stdout as "seconds bytes" (best run).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "archive/entry_crc.h"
#include "archive/lzh_codec.h"
#include "archive/multi_file_reader.h"
#include "toolkit/exceptions.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int MakeArchive(const char* method, const char* storedPath, const char* contentPath,
                const char* outPath) {
    std::string stored = ReadAll(storedPath);
    std::string content = ReadAll(contentPath);
    EntryHeader header;
    header.SetName("BENCH.DAT");
    header.method = static_cast<std::uint32_t>(std::atoi(method));
    header.storedSize = static_cast<std::uint32_t>(stored.size());
    header.expandedSize = static_cast<std::uint32_t>(content.size());
    header.crc = UpdateEntryCrc(0, content.data(), content.size());
    header.attributes = 0x20;
    unsigned char bytes[kEntryHeaderSize];
    header.Encode(bytes);
    std::ofstream out(outPath, std::ios::binary);
    out.write("mflh\0\0\0\0", 8);
    out.write(reinterpret_cast<const char*>(bytes), kEntryHeaderSize);
    out << stored;
    return out ? 0 : 1;
}

int Extract(const char* archive, const char* outFile, int runs) {
    double best = 1e30;
    std::uint32_t bytes = 0;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        try {
            MultiFileReader reader;
            ArchiveEntry entry;
            reader.OpenArchive(archive);
            while (reader.ReadNextEntry(entry)) {
                entry.SetOutputPath(outFile);
                reader.Extract(entry);
                bytes = entry.Header().expandedSize;
            }
        } catch (CException* e) {
            std::fprintf(stderr, "archive_bench: the expansion failed (%s)\n", e->ClassName());
            e->Delete();
            return 1;
        }
        double seconds = Since(start);
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %u\n", best, bytes);
    return 0;
}

// The reference: fread, inflate and fwrite with 1 MiB buffers.
int Inflate(const char* streamPath, const char* outFile, int runs, bool withCrc) {
    const std::size_t kBuffer = 1u << 20;
    std::vector<unsigned char> in(kBuffer), out(kBuffer);
    double best = 1e30;
    unsigned long long bytes = 0;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        std::FILE* source = std::fopen(streamPath, "rb");
        std::FILE* target = std::fopen(outFile, "wb");
        if (!source || !target) return 1;
        z_stream z;
        std::memset(&z, 0, sizeof z);
        if (inflateInit(&z) != Z_OK) return 1;
        std::uint32_t crc = 0;
        int result = Z_OK;
        while (result != Z_STREAM_END) {
            z.avail_in = static_cast<uInt>(std::fread(in.data(), 1, kBuffer, source));
            if (z.avail_in == 0) break;
            z.next_in = in.data();
            do {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(kBuffer);
                result = inflate(&z, Z_NO_FLUSH);
                if (result != Z_OK && result != Z_STREAM_END) return 1;
                if (withCrc) crc = UpdateEntryCrc(crc, out.data(), kBuffer - z.avail_out);
                std::fwrite(out.data(), 1, kBuffer - z.avail_out, target);
            } while (z.avail_out == 0 && result != Z_STREAM_END);
        }
        bytes = z.total_out;
        inflateEnd(&z);
        std::fclose(source);
        std::fclose(target);
        double seconds = Since(start);
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %llu\n", best, bytes);
    return 0;
}

int Crc(int megabytes, int runs) {
    std::vector<unsigned char> data(static_cast<std::size_t>(megabytes) << 20);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 131 + (i >> 9));
    double best = 1e30;
    std::uint32_t crc = 0;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        crc = UpdateEntryCrc(crc, data.data(), data.size());
        double seconds = Since(start);
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %zu %08x\n", best, data.size(), crc);
    return 0;
}

// LzhCodec from memory to nowhere: the decoder without file and CRC work.
class MemoryLzhCodec : public LzhCodec {
  public:
    explicit MemoryLzhCodec(const std::string& input) : input_(input) {}
    unsigned ReadBlock(void* buffer, unsigned count) override {
        std::size_t left = input_.size() - position_;
        if (count > left) count = static_cast<unsigned>(left);
        std::memcpy(buffer, input_.data() + position_, count);
        position_ += count;
        return count;
    }
    void WriteBlock(const void* buffer, unsigned count) override {
        last_ = static_cast<const unsigned char*>(buffer)[count ? count - 1 : 0];
    }
    void Run(std::uint32_t expanded) {
        position_ = 0;
        Expand(nullptr, nullptr, static_cast<std::uint32_t>(input_.size()), expanded);
    }

  private:
    const std::string& input_;
    std::size_t position_ = 0;
    unsigned char last_ = 0;
};

int Decode(const char* streamPath, std::uint32_t expanded, int runs) {
    std::string stream = ReadAll(streamPath);
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        MemoryLzhCodec codec(stream);
        Clock::time_point start = Clock::now();
        codec.Run(expanded);
        double seconds = Since(start);
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %u\n", best, expanded);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make-archive" && argc == 6) return MakeArchive(argv[2], argv[3], argv[4], argv[5]);
    if (mode == "extract" && argc == 5) return Extract(argv[2], argv[3], std::atoi(argv[4]));
    if (mode == "inflate" && (argc == 5 || argc == 6))
        return Inflate(argv[2], argv[3], std::atoi(argv[4]), argc == 6);
    if (mode == "decode" && argc == 5)
        return Decode(argv[2], static_cast<std::uint32_t>(std::atoll(argv[3])), std::atoi(argv[4]));
    if (mode == "crc" && argc == 4) return Crc(std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: see the top of bench/archive_bench.cpp\n");
    return 2;
}
