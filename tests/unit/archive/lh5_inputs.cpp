#include "lh5_inputs.h"

#include <cstdint>

#include "archive_test_support.h"

namespace {

std::vector<Lh5Input> MakeInputs() {
    std::vector<Lh5Input> inputs;
    auto add = [&](const char* name, std::string bytes) {
        inputs.push_back({name, std::move(bytes)});
    };
    add("empty", "");
    add("one-byte", "A");
    add("size-8191", SampleBytes(8191, 1, true));
    add("size-8192", SampleBytes(8192, 2, true));
    add("size-8193", SampleBytes(8193, 3, true));
    add("text", SampleBytes(200000, 4, true));
    add("long-run", std::string(300000, 'z'));
    {
        // Runs of every length from 1 to 600 of alternating bytes: matches of every length and
        // the longest ones back to back.
        std::string runs;
        for (unsigned n = 1; n <= 600; ++n)
            runs += std::string(n, static_cast<char>(n & 1 ? 'a' : 'b'));
        add("runs", runs);
    }
    {
        // A noise piece that comes back exactly one window later (the farthest distance) and
        // once more 100 bytes after that.
        std::string piece = SampleBytes(300, 5, false);
        std::string filler = SampleBytes(8192 - 300, 6, false);
        add("far-match", piece + filler + piece + filler.substr(0, 100) + piece);
    }
    add("incompressible", SampleBytes(70000, 7, false));
    // Text, then a run: the run's block has a code of one distance after blocks with many.
    add("one-distance-after-many", SampleBytes(100000, 8, true) + std::string(4000000, 'q'));
    // A run of more matches of 256 than a block holds: a block ends inside it.
    add("block-boundary-in-run", std::string(65535u * 256 + 100000, 'r'));
    {
        // Text and noise in turns: statistics that change from block to block.
        std::string mixed;
        for (unsigned k = 0; k < 12; ++k)
            mixed += SampleBytes(30000, 10 + k, k % 2 == 0);
        add("text-and-noise", mixed);
    }
    return inputs;
}

}  // namespace

const std::vector<Lh5Input>& Lh5Inputs() {
    static const std::vector<Lh5Input> inputs = MakeInputs();
    return inputs;
}
