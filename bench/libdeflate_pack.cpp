// libdeflate_pack: the reference for `archive_bench expand-pack`. libdeflate's whole-buffer
// decoder expands every stream of a pack (archive_bench make-pack) from memory into one buffer,
// best of RUNS passes, and with crc32 computes libdeflate's CRC-32 of each expanded stream, as
// libdeflate-gunzip does. Prints "seconds bytes crc", as expand-pack does.
//   libdeflate_pack PACK RUNS [crc32]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <libdeflate.h>

namespace {

struct Stream {
    const unsigned char* data;
    std::size_t size, expanded;
};

std::uint32_t U32(const std::string& bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "crc32") != 0)) {
        std::fprintf(stderr, "usage: libdeflate_pack PACK RUNS [crc32]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string pack = text.str();
    std::vector<Stream> streams;
    for (std::size_t at = 0; at + 4 <= pack.size();) {
        at += 4 + U32(pack, at);  // the name
        const std::uint32_t size = U32(pack, at);
        at += 4;
        // Without the zlib header's two bytes and the Adler-32 behind the data.
        streams.push_back(
            {reinterpret_cast<const unsigned char*>(pack.data() + at + 2), size - 6, 0});
        at += size;
    }
    libdeflate_decompressor* decoder = libdeflate_alloc_decompressor();
    std::vector<unsigned char> out(std::size_t{64} << 20);
    std::size_t total = 0;
    for (Stream& s : streams) {
        if (libdeflate_deflate_decompress(decoder, s.data, s.size, out.data(), out.size(),
                                          &s.expanded) != LIBDEFLATE_SUCCESS) {
            std::fprintf(stderr, "libdeflate_pack: a stream does not expand\n");
            return 1;
        }
        total += s.expanded;
    }
    const bool withCrc = argc == 4;
    const int runs = std::atoi(argv[2]);
    double best = 1e30;
    std::uint32_t crc = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (const Stream& s : streams) {
            std::size_t n = 0;
            libdeflate_deflate_decompress(decoder, s.data, s.size, out.data(), s.expanded, &n);
            if (withCrc) crc = libdeflate_crc32(crc, out.data(), n);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
    }
    libdeflate_free_decompressor(decoder);
    std::printf("%.6f %zu %08x\n", best, total, static_cast<unsigned>(crc));
    return 0;
}
