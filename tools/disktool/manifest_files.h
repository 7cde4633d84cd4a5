// The [files] lines of a manifest that name more than one file: a pattern with `*` (any
// characters of one name), `?` (one character) or a `**` component (any depth of folders), or a
// folder (`data/`: everything below it). Each becomes one line per file found, sorted by path;
// a file in a subfolder below the pattern's fixed part goes into a destination for that
// subfolder under the line's destination, reused when the manifest declares it and made
// otherwise.
#pragma once

#include <string>

#include "disktool/manifest.h"

// True when a [files] key names more than one file (a pattern or a folder).
bool IsFilePattern(const std::string& source);

// Replaces every pattern line of `manifest.files` by the files it matches and adds the
// destinations their subfolders need. Refuses a pattern that matches nothing, a file that two
// lines name, two files that would land in one folder under one name and a folder name the
// setup cannot make; false with a message naming the line(s).
bool ExpandManifestFiles(Manifest* manifest, std::string* error);
