// The two runs of the setup as page sequences: each page of a run with the page that follows it.
//
//   install: 102 licence, 114 reading the profile, 1537 install conditions, 104 directory,
//            106 Program Manager group, 108 copy, 1549 registering, 115 complete
//   removal: 1545 confirm, 114 reading the uninstall log, 1546 removing, 1550 unregistering,
//            1547 removed
//   verify:  114 reading the uninstall log, 1551 verify
//   repair:  114 reading the uninstall log, 1552 repair
//
// Both runs hold page 116 ("not properly installed"), where an abandoned run goes; -1 ends the
// run. The sequence of a run is chosen once, from option U, when the run starts.
#pragma once

#include <cstddef>

#include "resources/resource_ids.h"

struct PageStep {
    int id;
    int nextId;
};

struct PageSequence {
    static constexpr int kNoPage = 0;

    int firstId;
    const PageStep* steps;
    std::size_t count;
    // The removal run: it reads the uninstall log as its profile and starts the outside
    // uninstaller at exit.
    bool removal;
    // The verify run: it reads the uninstall log as its profile and changes nothing.
    bool verify = false;
    // The repair run: it reads the uninstall log as its profile and puts back what is damaged.
    bool repair = false;

    // The page that follows `id` in this run; kNoPage when the run has no page `id`.
    int NextId(int id) const;
    bool Contains(int id) const { return NextId(id) != kNoPage; }
};

constexpr int kEndOfRun = -1;
constexpr int kNotInstalledPage = IDD_NOT_INSTALLED;

extern const PageSequence kInstallPages;
extern const PageSequence kRemovalPages;
extern const PageSequence kVerifyPages;
extern const PageSequence kRepairPages;
