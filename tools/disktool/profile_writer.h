// Writes the install profile of a diskette set (SETUP.ini): destinations, diskettes, groups,
// targets and one section per group listing its source files.
#pragma once

#include <string>
#include <vector>

#include "disktool/manifest.h"
#include "disktool/set_layout.h"

// Writes the profile to the host path `path` (which must not exist yet). False on a write error.
bool WriteSetupProfile(const std::string& path, const Manifest& manifest,
                       const std::vector<SetUnit>& units, int disketteCount);
