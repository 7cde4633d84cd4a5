// The encoder's streams against an independent decoder: each input of the table is encoded,
// wrapped as an .lzh archive and extracted by lhasa, and decoded by our own decoder; both must
// give the input back byte for byte. Skipped when lhasa is not installed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "archive/lzh_codec.h"
#include "archive/lzh_encoder.h"
#include "archive_test_support.h"
#include "lh5_inputs.h"
#include "lzh_container.h"

namespace {

// The line gives true when the shell finds lhasa on its path. The status of the first command is
// dropped by the semicolon, so only that of "command -v" counts, and the empty standard input
// keeps lhasa from waiting for any.
bool HaveLhasa() {
    return std::system("lhasa >/dev/null 2>&1 </dev/null; command -v lhasa >/dev/null") == 0;
}

std::string ReadHost(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(LzhEncoderWithLhasa, LhasaAndOurDecoderGiveEveryInputBack) {
    if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
    TempDir dir;
    const std::filesystem::path base(dir.HostPath());
    std::printf("%-24s %-8s %10s %10s  %-6s %-6s\n", "input", "parse", "bytes", "stream", "ours",
                "lhasa");
    for (LzhParse parse : {LzhParse::lazy, LzhParse::optimal}) {
        const char* parseName = parse == LzhParse::lazy ? "lazy" : "optimal";
        for (const Lh5Input& input : Lh5Inputs()) {
            std::string stream = LzhEncoder::Encode(input.bytes.data(), input.bytes.size(), parse);
            MemoryCodec<LzhCodec> codec(stream);
            codec.Run(static_cast<std::uint32_t>(stream.size()),
                      static_cast<std::uint32_t>(input.bytes.size()));
            // Equal output is not enough: the decoder must also have used up the stream to its
            // last byte.
            bool ours = codec.output == input.bytes && codec.Consumed() == stream.size();

            const std::filesystem::path archive = base / (input.name + ".lzh");
            const std::filesystem::path out = base / input.name;
            // The ofstream is a temporary and closes at the end of this statement, so the archive
            // is complete on disk before lhasa starts. The second parse writes over the archive of
            // the first.
            std::ofstream(archive, std::ios::binary)
                << LzhArchiveOf(stream, input.bytes, input.name + ".dat");
            std::string command =
                "lhasa xqw=" + out.string() + " " + archive.string() + " >/dev/null 2>&1";
            // The exit status is needed besides the comparison: ReadHost gives an empty string for
            // a file that cannot be opened, which for an empty input would pass as a match.
            bool lhasa = std::system(command.c_str()) == 0 &&
                         ReadHost(out / (input.name + ".dat")) == input.bytes;
            std::printf("%-24s %-8s %10zu %10zu  %-6s %-6s\n", input.name.c_str(), parseName,
                        input.bytes.size(), stream.size(), ours ? "same" : "WRONG",
                        lhasa ? "same" : "WRONG");
            EXPECT_TRUE(ours) << input.name << " " << parseName;
            EXPECT_TRUE(lhasa) << input.name << " " << parseName;
        }
    }
}
