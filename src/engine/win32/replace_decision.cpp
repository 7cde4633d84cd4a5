#include "engine/win32/replace_decision.h"

#include "engine/win32/version_info.h"
#include "paths/disk_actions.h"
#include "paths/install_path.h"

namespace {

// Loads the block and checks that it has a fixed part; a file without one counts as unversioned.
bool LoadVersion(VersionInfo* info, const char* path) {
    FileVersion version;
    return info->Load(path) && info->GetFileVersion(&version);
}

}  // namespace

bool ShouldReplace(const char* existingPath, const char* freshPath) {
    VersionInfo existing;
    VersionInfo fresh;
    const bool existingHasVersion = LoadVersion(&existing, existingPath);
    const bool freshHasVersion = LoadVersion(&fresh, freshPath);
    if (existingHasVersion && freshHasVersion) return fresh.IsNewerThan(existing);
    if (existingHasVersion) return false;
    if (freshHasVersion) return true;
    return disk::GetModifiedTime(InstallPath(existingPath)) <
           disk::GetModifiedTime(InstallPath(freshPath));
}

bool ShouldReplaceDamaged(const char* existingPath, const char* freshPath) {
    VersionInfo existing;
    VersionInfo fresh;
    if (!LoadVersion(&existing, existingPath)) return true;
    return LoadVersion(&fresh, freshPath) && !existing.IsNewerThan(fresh);
}
