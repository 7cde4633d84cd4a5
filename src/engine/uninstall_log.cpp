#include "engine/uninstall_log.h"

#include "profile/name_case.h"
#include "profile/profile_item.h"
#include "profile/profile_record.h"
#include "profile/profile_section.h"

const char kProgramGroupSection[] = "program group";
const char kProgramGroupKey[] = "name";

void WriteLogRecord(const InstallPath& logPath, const std::string& groupName,
                    const InstallPath& destinationPath, int destinationId, bool installed,
                    bool replaced) {
    ProfileString record;
    record.file = logPath;
    record.section = groupName;
    // Only the file name is the key, so files of the same name in one group share a key, whatever
    // their folders.
    record.key = destinationPath.GetFileName();
    record.value = LogRecordValue(destinationId, installed, replaced);
    record.Write();
}

// An id of 65535 with installed true and replaced false gives "-1|1|0".
std::string LogRecordValue(int destinationId, bool installed, bool replaced) {
    // The id is a signed 16-bit value and is written sign-extended.
    return FormatRecord("%d|%d|%d", static_cast<std::int16_t>(destinationId), installed ? 1 : 0,
                        replaced ? 1 : 0);
}

LogRecord ReadLogRecord(const std::string& value, const std::string& subject) {
    RecordReader fields(value, subject);
    LogRecord record;
    record.destinationId = fields.Short(0, record.destinationId);
    record.installed = fields.Flag(1);
    record.replaced = fields.Flag(2);
    return record;
}

void WriteProgramGroup(const InstallPath& logPath, const std::string& groupName) {
    ProfileString record;
    record.file = logPath;
    record.section = kProgramGroupSection;
    record.key = kProgramGroupKey;
    record.value = "\"" + groupName + "\"";
    record.Write();
}

std::string ReadProgramGroup(const ProfileSource& log, const std::string& fallback) {
    std::string groupName = fallback;
    // The key's presence decides, so that a recorded empty name stays empty.
    log.ReadSection(kProgramGroupSection,
                    [&groupName](const std::string& key, const std::string& value) {
                        if (LowerCaseName(key) == kProgramGroupKey) groupName = value;
                    });
    return groupName;
}
