// A run log that keeps its lines, for the tests of the code that reports to one.
#pragma once

#include <string>
#include <vector>

#include "toolkit/run_log.h"

class RecordingLog : public RunLog {
  public:
    void Line(const std::string& text) override { lines.push_back(text); }

    std::vector<std::string> lines;
};
