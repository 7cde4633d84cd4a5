// The installed-file record of the uninstall log: one key per installed file (its name and
// extension) in the section of the file's group, with the value "destination|installed|replaced".
// And the record of the run's Program Manager group.
#pragma once

#include <cstdint>
#include <string>

#include "paths/install_path.h"
#include "profile/profile_section.h"

// Writes the record of one installed file into the log at `logPath`. Best effort: a failing write
// is not reported (the removal then misses that file).
void WriteLogRecord(const InstallPath& logPath, const std::string& groupName,
                    const InstallPath& destinationPath, int destinationId, bool installed,
                    bool replaced);

// The value of a record: "destination|installed|replaced", the id sign-extended from 16 bits.
std::string LogRecordValue(int destinationId, bool installed, bool replaced);

struct LogRecord {
    std::int16_t destinationId = -1;  // -1 when the record names no destination
    std::int32_t installed = 0;       // 0 or 1
    std::int32_t replaced = 0;        // 0 or 1
};

// The fields of a record value; missing fields keep the defaults above, non-numeric ones read 0.
// A destination beyond 16 bits, or a flag beyond 32, throws CInstallProfileException cause
// badNumber naming `subject`: wrapped, it would name another folder.
LogRecord ReadLogRecord(const std::string& value, const std::string& subject);

// The section and key of the Program Manager group record. A section of its own, which readers
// that do not know it pass over.
extern const char kProgramGroupSection[];  // program group
extern const char kProgramGroupKey[];      // name

// Records the Program Manager group the run put its items into. The name is written in double
// quotes, so that it reads back exactly (blanks at either end and quotes of its own included).
void WriteProgramGroup(const InstallPath& logPath, const std::string& groupName);
// The recorded group, or `fallback` when the log holds no record of it (a log of an older setup).
std::string ReadProgramGroup(const ProfileSource& log, const std::string& fallback);
