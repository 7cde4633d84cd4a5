// Inputs for the lh5 encoder's round trips: the sizes and patterns where an encoder goes wrong
// (window and block limits, runs, far matches, incompressible bytes), and a helper that wraps a
// raw lh5 stream as the only member of an .lzh archive for an independent decoder.
#pragma once

#include <string>
#include <vector>

struct Lh5Input {
    std::string name;
    std::string bytes;
};
const std::vector<Lh5Input>& Lh5Inputs();

// A level-0 .lzh archive holding `stream` as member `name` of method lh5, with the CRC-16 of
// `original`.
std::string LzhArchiveOf(const std::string& stream, const std::string& original,
                         const std::string& name);
