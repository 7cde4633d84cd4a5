// What list, test and extract share: open an archive of a diskette set and walk its members.
#pragma once

#include <functional>
#include <string>

#include "archive/archive_entry.h"
#include "disktool/part_finder.h"

// Calls `visit` for each member header in turn; `visit` must extract or skip the member. Returns
// the exit code: 0, or 1 after printing "disktool COMMAND: TEXT" for an exception (the system's
// short text). `visit` returns false to report a failure it has printed itself and go on.
// `headerDigest` is the archive's record field 5: a digest there is checked at the end.
int WalkArchive(const char* command, const std::string& archivePath,
                const std::function<bool(DisketteSetReader&, ArchiveEntry&)>& visit,
                const std::string& headerDigest = std::string());

// Field 5 of the archive's record in the set's profile (SETUP.ini beside the archive or in the
// set's first diskette folder); empty when there is no profile or it does not list the archive.
std::string RecordedHeaderDigest(const std::string& archivePath);

// The member's time stamp as "YYYY-MM-DD HH:MM:SS" (UTC).
std::string FormatTime(std::int32_t seconds);
// Attribute letters R, H, S, A or '-'.
std::string FormatAttributes(unsigned attributes);
const char* MethodName(unsigned method);
