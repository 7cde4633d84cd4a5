// lh5_encode_bench: the measurements behind bench/lh5-encode-bench.sh. PARSE is lazy or optimal.
//   lh5_encode_bench PARSE encode OUT FILE...   encodes each file with our lh5 encoder and writes
//                                               the streams to OUT back to back; prints "input
//                                               stream" bytes
//   lh5_encode_bench PARSE lzh OUT.lzh FILE...  the same streams as members of an .lzh archive
//                                               (for lhasa), each named by its last component
//   lh5_encode_bench PARSE check FILE...        expands each stream with our decoder, compares
// The .lzh members and the in-memory codec come from the archive tests.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "archive/lzh_codec.h"
#include "archive/lzh_encoder.h"
#include "archive_test_support.h"
#include "lzh_container.h"
#include "toolkit/exceptions.h"

namespace {

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string BaseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: lh5_encode_bench lazy|optimal encode|lzh OUT FILE... | check FILE...\n");
        return 2;
    }
    const LzhParse parse = std::string(argv[1]) == "optimal" ? LzhParse::optimal : LzhParse::lazy;
    const std::string mode = argv[2];
    if (mode == "check") {
        for (int i = 3; i < argc; ++i) {
            std::string data = ReadAll(argv[i]);
            std::string stream = LzhEncoder::Encode(data.data(), data.size(), parse);
            MemoryCodec<LzhCodec> codec(stream);
            try {
                codec.Run(static_cast<std::uint32_t>(stream.size()),
                          static_cast<std::uint32_t>(data.size()));
            } catch (CException* e) {
                e->Delete();
            }
            if (codec.output != data) {
                std::fprintf(stderr, "lh5_encode_bench: %s does not come back\n", argv[i]);
                return 1;
            }
        }
        return 0;
    }
    std::ofstream out(argv[3], std::ios::binary);
    unsigned long long input = 0;
    unsigned long long streams = 0;
    for (int i = 4; i < argc; ++i) {
        std::string data = ReadAll(argv[i]);
        std::string stream = LzhEncoder::Encode(data.data(), data.size(), parse);
        input += data.size();
        streams += stream.size();
        if (mode == "lzh")
            out << LzhMemberOf(stream, data, BaseName(argv[i]));
        else
            out << stream;
    }
    if (mode == "lzh") out << '\0';
    std::printf("%llu %llu\n", input, streams);
    return out ? 0 : 1;
}
