/*
 * Loads the five tables of a profile and applies an install's choices to them; Load must come
 * before Resolve.
 */
#include "disktool/profile_tables.h"

#include <filesystem>

#include "os/os.h"

void ProfileTables::Load(const InstallPath& profile) {
    destinations.Load(profile);
    groups.Load(profile);
    targets.Load(profile);
    // Takes the groups, so they have to be loaded by now.
    sourceFiles.Load(profile, groups);
    diskettes.Load(profile);
}

void ProfileTables::Resolve(const std::string* mainDir) {
    InstallPath main;
    if (mainDir) {
        main.SetDirectory(*mainDir);
    } else {
        main.SetDrive('C');
        main.SetDirectoryWithoutDrive(destinations.GetRelative(0));
    }
    // Destination 0 needs its path before ResolveAll, since other destinations hang below it.
    destinations.SetPath(0, main.Text());
    destinations.ResolveAll();
    SelectGroups(groups, 2);
}

InstallPath ProfilePathFor(const std::string& hostPath) {
    std::filesystem::path host = std::filesystem::absolute(hostPath);
#ifdef _WIN32
    return InstallPath(host.string());
#else
    os::MapDrive('A', host.parent_path().string());
    return InstallPath("A:\\" + host.filename().string());
#endif
}
