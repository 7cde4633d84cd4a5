// lh5_encode_bench: the measurements behind bench/lh5-encode-bench.sh. PARSE is lazy or optimal.
//   lh5_encode_bench PARSE encode OUT FILE...   encodes each file with our lh5 encoder and writes
//                                               the streams to OUT back to back; prints "input
//                                               stream" bytes
//   lh5_encode_bench PARSE lzh OUT.lzh FILE...  the same streams as members of an .lzh archive
//                                               (for lhasa), each named by its last component
//   lh5_encode_bench PARSE check FILE...        expands each stream with our decoder, compares
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "archive/lzh_codec.h"
#include "archive/lzh_encoder.h"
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

class MemoryLzhCodec : public LzhCodec {
  public:
    explicit MemoryLzhCodec(const std::string& stream) : stream_(stream) {}
    unsigned ReadBlock(void* buffer, unsigned count) override {
        std::size_t left = stream_.size() - position_;
        if (count > left) count = static_cast<unsigned>(left);
        std::memcpy(buffer, stream_.data() + position_, count);
        position_ += count;
        return count;
    }
    void WriteBlock(const void* buffer, unsigned count) override {
        output.append(static_cast<const char*>(buffer), count);
    }
    void Run(std::size_t expanded) {
        Expand(nullptr, nullptr, static_cast<std::uint32_t>(stream_.size()),
               static_cast<std::uint32_t>(expanded));
    }
    std::string output;

  private:
    const std::string& stream_;
    std::size_t position_ = 0;
};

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
            MemoryLzhCodec codec(stream);
            try {
                codec.Run(data.size());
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
