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

std::uint16_t Crc16(const std::string& data) {
    std::uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? static_cast<std::uint16_t>(crc >> 1 ^ 0xA001) : crc >> 1;
    }
    return crc;
}

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>(value >> (8 * k) & 0xFF);
}

}  // namespace

const std::vector<Lh5Input>& Lh5Inputs() {
    static const std::vector<Lh5Input> inputs = MakeInputs();
    return inputs;
}

std::string LzhArchiveOf(const std::string& stream, const std::string& original,
                         const std::string& name) {
    // Level 0: size and checksum of the rest of the header, method, sizes, DOS time stamp,
    // attribute, level, name, CRC-16; an end mark of one zero byte follows the data.
    std::string header = "-lh5-";
    PutLittle(header, static_cast<std::uint32_t>(stream.size()), 4);
    PutLittle(header, static_cast<std::uint32_t>(original.size()), 4);
    PutLittle(header, 0x00210000, 4);  // 1980-01-01 00:00
    header += '\x20';
    header += '\0';
    header += static_cast<char>(name.size());
    header += name;
    PutLittle(header, Crc16(original), 2);
    unsigned sum = 0;
    for (unsigned char byte : header)
        sum += byte;
    std::string archive;
    archive += static_cast<char>(header.size());
    archive += static_cast<char>(sum & 0xFF);
    return archive + header + stream + std::string(1, '\0');
}
