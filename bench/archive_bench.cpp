// archive_bench: the programs behind bench/archive-bench.sh. Each mode is one whole process, so
// that the script can time it against a reference process run for run.
//   archive_bench make-archive LIST OUT.AR1   an archive of the members LIST names, one a line:
//                                             "METHOD STORED_FILE CONTENT_FILE NAME" (METHOD 2
//                                             stored, 3 lh5, 4 zlib; STORED_FILE holds the bytes
//                                             as stored, CONTENT_FILE the file they expand to)
//   archive_bench make-pack LIST OUT.PACK     the same stored bytes in a plain container for
//                                             inflate-pack: name, size, bytes, member by member
//   archive_bench inflate-pack PACK OUTDIR    the zlib reference: fread, inflate and fwrite with
//                                             1 MiB buffers, each member to its own file
//   archive_bench crc MEGABYTES RUNS [zlib|tables]  entry CRC throughput (with zlib: zlib's
//                                             crc32; with tables: the entry CRC's table way
//                                             however fast the processor), best of RUNS
//                                             passes; prints "seconds bytes crc"
//   archive_bench decode METHOD STREAM EXPANDED RUNS  the codec alone (METHOD 3 lh5, 4 zlib),
//                                             memory to memory, best of RUNS; "seconds bytes"
//   archive_bench expand-pack PACK RUNS [crc]  the DEFLATE decoder alone on every stream of PACK,
//                                             memory to memory (with crc: the entry CRC over
//                                             each piece it hands on), best of RUNS; "seconds
//                                             bytes"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "archive/deflate_decoder.h"
#include "archive/entry_crc.h"
#include "archive/lzh_codec.h"
#include "archive/multi_file_reader.h"
#include "archive/zlib_codec.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ListedMember {
    unsigned method = 0;
    std::string storedPath, contentPath, name;
};

std::vector<ListedMember> ReadList(const char* listPath) {
    std::vector<ListedMember> members;
    std::ifstream list(listPath);
    ListedMember m;
    while (list >> m.method >> m.storedPath >> m.contentPath >> m.name)
        members.push_back(m);
    return members;
}

void PutU32(std::ofstream& out, std::uint32_t v) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<const char*>(bytes), 4);
}

int MakeArchive(const char* listPath, const char* outPath) {
    std::ofstream out(outPath, std::ios::binary);
    out.write("mflh\0\0\0\0", 8);
    for (const ListedMember& m : ReadList(listPath)) {
        std::string stored = ReadAll(m.storedPath);
        std::string content = ReadAll(m.contentPath);
        EntryHeader header;
        header.SetName(m.name.c_str());
        header.method = m.method;
        header.storedSize = static_cast<std::uint32_t>(stored.size());
        header.expandedSize = static_cast<std::uint32_t>(content.size());
        header.crc = UpdateEntryCrc(0, content.data(), content.size());
        header.modifiedTime = 946684800;
        header.attributes = 0x20;
        unsigned char bytes[kEntryHeaderSize];
        header.Encode(bytes);
        out.write(reinterpret_cast<const char*>(bytes), kEntryHeaderSize);
        out << stored;
    }
    return out ? 0 : 1;
}

int MakePack(const char* listPath, const char* outPath) {
    std::ofstream out(outPath, std::ios::binary);
    for (const ListedMember& m : ReadList(listPath)) {
        std::string stored = ReadAll(m.storedPath);
        PutU32(out, static_cast<std::uint32_t>(m.name.size()));
        out << m.name;
        PutU32(out, static_cast<std::uint32_t>(stored.size()));
        out << stored;
    }
    return out ? 0 : 1;
}

bool GetU32(std::FILE* in, std::uint32_t* v) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, in) != 4) return false;
    *v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

// The reference a setup program is measured against: what a plain program would do with zlib.
int InflatePack(const char* packPath, const std::string& outDir) {
    const std::size_t kBuffer = 1u << 20;
    std::vector<unsigned char> in(kBuffer), out(kBuffer);
    std::FILE* source = std::fopen(packPath, "rb");
    if (!source) return 1;
    std::uint32_t nameSize = 0;
    while (GetU32(source, &nameSize)) {
        std::string name(nameSize, '\0');
        std::uint32_t left = 0;
        if (std::fread(&name[0], 1, nameSize, source) != nameSize || !GetU32(source, &left))
            return 1;
        std::FILE* target = std::fopen((outDir + "/" + name).c_str(), "wb");
        if (!target) return 1;
        z_stream z;
        std::memset(&z, 0, sizeof z);
        if (inflateInit(&z) != Z_OK) return 1;
        int result = Z_OK;
        while (left > 0) {
            std::size_t n = left < kBuffer ? left : kBuffer;
            z.avail_in = static_cast<uInt>(std::fread(in.data(), 1, n, source));
            if (z.avail_in != n) return 1;
            left -= static_cast<std::uint32_t>(n);
            z.next_in = in.data();
            do {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(kBuffer);
                result = inflate(&z, Z_NO_FLUSH);
                if (result != Z_OK && result != Z_STREAM_END) return 1;
                std::fwrite(out.data(), 1, kBuffer - z.avail_out, target);
            } while (z.avail_out == 0 && result != Z_STREAM_END);
        }
        inflateEnd(&z);
        if (result != Z_STREAM_END || std::fclose(target) != 0) return 1;
    }
    std::fclose(source);
    return 0;
}

int Crc(int megabytes, int runs, const std::string& way) {
    std::vector<unsigned char> data(static_cast<std::size_t>(megabytes) << 20);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 131 + (i >> 9));
    double best = 1e30;
    std::uint32_t crc = 0;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        if (way == "zlib")
            crc =
                static_cast<std::uint32_t>(crc32(crc, data.data(), static_cast<uInt>(data.size())));
        else if (way == "tables")
            crc = UpdateEntryCrcWith(EntryCrcMethod::kTables, crc, data.data(), data.size());
        else
            crc = UpdateEntryCrc(crc, data.data(), data.size());
        double seconds = Since(start);
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %u %08x\n", best, static_cast<unsigned>(data.size()),
                static_cast<unsigned>(crc));
    return 0;
}

// A codec from memory to nowhere: the codec's own work, without file and CRC work.
template <typename Codec>
class MemoryCodec : public Codec {
  public:
    explicit MemoryCodec(const std::string& input) : input_(input) {}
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
        this->Expand(nullptr, nullptr, static_cast<std::uint32_t>(input_.size()), expanded);
    }

  private:
    const std::string& input_;
    std::size_t position_ = 0;
    unsigned char last_ = 0;
};

template <typename Codec>
int Decode(const char* streamPath, std::uint32_t expanded, int runs) {
    std::string stream = ReadAll(streamPath);
    double best = 1e30;
    MemoryCodec<Codec> codec(stream);
    codec.SetEntryCrc(1);  // as for a member with a CRC: a zlib stream is inflated raw
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        codec.Run(expanded);
        double seconds = Since(start);
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %u\n", best, expanded);
    return 0;
}

// Every stream of a pack, expanded from memory into the decoder's own buffer.
int ExpandPack(const char* packPath, int runs, bool withCrc) {
    const std::string pack = ReadAll(packPath);
    struct Stream {
        const unsigned char* data;
        std::uint32_t size, expanded;
    };
    std::vector<Stream> streams;
    for (std::size_t at = 0; at + 4 <= pack.size();) {
        auto u32 = [&](std::size_t i) {
            const auto* b = reinterpret_cast<const unsigned char*>(pack.data() + i);
            return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
        };
        at += 4 + u32(at);
        const std::uint32_t size = u32(at);
        at += 4;
        // The zlib header's two bytes are not the decoder's.
        streams.push_back(
            {reinterpret_cast<const unsigned char*>(pack.data() + at + 2), size - 2, 0});
        at += size;
    }
    class Io : public DeflateDecoder::Io {
      public:
        unsigned Read(unsigned char* buffer, unsigned count) override {
            if (count > left) count = left;
            std::memcpy(buffer, next, count);
            next += count;
            left -= count;
            return count;
        }
        void Write(const unsigned char* data, std::size_t count) override {
            if (withCrc) crc = UpdateEntryCrc(crc, data, count);
        }
        const unsigned char* next = nullptr;
        std::uint32_t left = 0, crc = 0;
        bool withCrc = false;
    } io;
    io.withCrc = withCrc;
    DeflateDecoder decoder;
    std::uint64_t total = 0;
    for (Stream& s : streams) {  // the sizes, with the Adler-32 checked once
        io.next = s.data;
        io.left = s.size;
        s.expanded = decoder.Expand(io, 0xFFFFFFFFu, true);
        total += s.expanded;
    }
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        for (const Stream& s : streams) {
            io.next = s.data;
            io.left = s.size;
            decoder.Expand(io, s.expanded, false);
        }
        double seconds = Since(start);
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %llu %08x\n", best, static_cast<unsigned long long>(total),
                static_cast<unsigned>(io.crc));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make-archive" && argc == 4) return MakeArchive(argv[2], argv[3]);
    if (mode == "make-pack" && argc == 4) return MakePack(argv[2], argv[3]);
    if (mode == "inflate-pack" && argc == 4) return InflatePack(argv[2], argv[3]);
    if (mode == "decode" && argc == 6) {
        const auto expanded = static_cast<std::uint32_t>(std::atoll(argv[4]));
        if (std::strcmp(argv[2], "3") == 0)
            return Decode<LzhCodec>(argv[3], expanded, std::atoi(argv[5]));
        if (std::strcmp(argv[2], "4") == 0)
            return Decode<ZLibCodec>(argv[3], expanded, std::atoi(argv[5]));
    }
    if (mode == "expand-pack" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "crc") == 0)))
        return ExpandPack(argv[2], std::atoi(argv[3]), argc == 5);
    if (mode == "crc" && (argc == 4 || (argc == 5 && (std::strcmp(argv[4], "zlib") == 0 ||
                                                      std::strcmp(argv[4], "tables") == 0))))
        return Crc(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 ? argv[4] : "");
    std::fprintf(stderr, "usage: see the top of bench/archive_bench.cpp\n");
    return 2;
}
