// The five tables of an install profile, loaded with the setup's own readers, for the commands
// that look at a profile (plan, check).
#pragma once

#include <string>

#include "paths/install_path.h"
#include "profile/destination_map.h"
#include "profile/diskette_table.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"

struct ProfileTables {
    DestinationMap destinations;
    FileGroupMap groups;
    TargetMap targets;
    SourceFileList sourceFiles;
    DisketteTable diskettes;

    // The reading order of the setup's "Reading Setup information" page. Throws what the readers
    // throw (CInstallProfileException cause 0 without destinations).
    void Load(const InstallPath& profile);
    // The choices of the Select Directory page: destination 0 at `mainDir`, or when that is null
    // at its relative directory on drive C; then every destination resolved and install type 2
    // selected. Throws CInstallProfileException cause 1 when the destinations do not resolve.
    void Resolve(const std::string* mainDir);
};

// The program path of a profile given as a host path. Natively its folder becomes drive A, like a
// diskette.
InstallPath ProfilePathFor(const std::string& hostPath);
