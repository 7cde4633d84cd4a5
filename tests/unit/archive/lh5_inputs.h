// Inputs for the lh5 encoder's round trips: the sizes and patterns where an encoder goes wrong
// (window and block limits, runs, far matches, incompressible bytes).
#pragma once

#include <string>
#include <vector>

struct Lh5Input {
    std::string name;
    std::string bytes;
};
const std::vector<Lh5Input>& Lh5Inputs();
