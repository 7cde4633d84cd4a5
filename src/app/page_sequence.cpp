/*
 * Holds the page order of each run as a table of steps and looks up the page after a given one.
 * Each PageSequence pairs a table with its first page; following NextId from firstId leads to
 * kEndOfRun.
 */
#include "app/page_sequence.h"

namespace {

// No step leads to kNotInstalledPage, but it needs its row: without it NextId and Contains would
// not know the page an abandoned run jumps to.
const PageStep kInstallSteps[] = {
    {IDD_WELCOME, IDD_READ_SETUP_INFO},     {IDD_READ_SETUP_INFO, IDD_CONDITIONS},
    {IDD_CONDITIONS, IDD_SELECT_DIRECTORY}, {IDD_SELECT_DIRECTORY, IDD_SELECT_GROUP},
    {IDD_SELECT_GROUP, IDD_COPY},           {IDD_COPY, IDD_REGISTERING},
    {IDD_REGISTERING, IDD_COMPLETE},        {IDD_COMPLETE, kEndOfRun},
    {kNotInstalledPage, kEndOfRun},
};

const PageStep kRemovalSteps[] = {
    {IDD_REMOVE_CONFIRM, IDD_READ_SETUP_INFO},
    {IDD_READ_SETUP_INFO, IDD_REMOVING},
    {IDD_REMOVING, IDD_UNREGISTERING},
    {IDD_UNREGISTERING, IDD_REMOVED},
    {IDD_REMOVED, kEndOfRun},
    {kNotInstalledPage, kEndOfRun},
};

const PageStep kVerifySteps[] = {
    {IDD_READ_SETUP_INFO, IDD_VERIFY},
    {IDD_VERIFY, kEndOfRun},
    {kNotInstalledPage, kEndOfRun},
};

const PageStep kRepairSteps[] = {
    {IDD_READ_SETUP_INFO, IDD_REPAIR},
    {IDD_REPAIR, kEndOfRun},
    {kNotInstalledPage, kEndOfRun},
};

}  // namespace

// The count comes from the table, so a new row needs no change here. The flags are given by
// position: removal, verify, repair.
const PageSequence kInstallPages = {IDD_WELCOME, kInstallSteps,
                                    sizeof kInstallSteps / sizeof *kInstallSteps, false};
const PageSequence kRemovalPages = {IDD_REMOVE_CONFIRM, kRemovalSteps,
                                    sizeof kRemovalSteps / sizeof *kRemovalSteps, true};
const PageSequence kVerifyPages = {IDD_READ_SETUP_INFO, kVerifySteps,
                                   sizeof kVerifySteps / sizeof *kVerifySteps, false, true};
const PageSequence kRepairPages = {IDD_READ_SETUP_INFO,
                                   kRepairSteps,
                                   sizeof kRepairSteps / sizeof *kRepairSteps,
                                   false,
                                   false,
                                   true};

int PageSequence::NextId(int id) const {
    // The first match wins, so an id may stand only once in a table.
    for (std::size_t i = 0; i < count; ++i)
        if (steps[i].id == id) return steps[i].nextId;
    return kNoPage;
}
