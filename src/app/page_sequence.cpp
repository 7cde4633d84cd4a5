/*
 * Holds the page order of both runs as tables of pairs, which NextId searches from the top.
 */
#include "app/page_sequence.h"

namespace {

const PageStep kInstallSteps[] = {
    {102, 114},  {114, 1537},      {1537, 104},
    {104, 106},  {106, 108},       {108, 1549},
    {1549, 115}, {115, kEndOfRun}, {kNotInstalledPage, kEndOfRun},
};

const PageStep kRemovalSteps[] = {
    {1545, 114},  {114, 1546},       {1546, 1550},
    {1550, 1547}, {1547, kEndOfRun}, {kNotInstalledPage, kEndOfRun},
};

}  // namespace

const PageSequence kInstallPages = {102, kInstallSteps,
                                    sizeof kInstallSteps / sizeof *kInstallSteps, false};
const PageSequence kRemovalPages = {1545, kRemovalSteps,
                                    sizeof kRemovalSteps / sizeof *kRemovalSteps, true};

// The successor depends on the run: 114 leads to 1537 in an install, to 1546 in a removal. For 115
// the install gives -1, the removal 0.
int PageSequence::NextId(int id) const {
    for (std::size_t i = 0; i < count; ++i)
        if (steps[i].id == id) return steps[i].nextId;
    return kNoPage;
}
