// Installed-file records of the uninstall log.
#include <gtest/gtest.h>

#include "engine/uninstall_log.h"
#include "profile/profile_item.h"
#include "profile/profile_section.h"
#include "test_support/temp_dir.h"

namespace {

// The tests write installed-file records and the program group's name into a log in profile format
// and read them back. A record is keyed by the bare file name in the section of its group, and its
// value holds the destination id, the installed flag and the replaced flag. ReadValue looks at the
// raw text, independent of the log's own readers; an absent key gives an empty string.
std::string ReadValue(const std::string& file, const char* section, const char* key) {
    ProfileString s;
    s.file = file;
    s.section = section;
    s.key = key;
    s.Read();
    return s.GetValue();
}

}  // namespace

TEST(UninstallLog, WritesOneRecordPerFileAndGroup) {
    TempDir dir;
    std::string log = dir / "mvktd.log";
    WriteLogRecord(log, "Program", "C:\\APPS\\TOOL\\TOOL.DLL", 0, true, false);
    WriteLogRecord(log, "Program", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL", -3, false, false);
    WriteLogRecord(log, "Program", "C:\\APPS\\TOOL\\README.TXT", 0, true, true);
    // The same name later in the same group replaces the record; in another group it is its own.
    WriteLogRecord(log, "Program", "C:\\APPS\\TOOL\\SUB\\README.TXT", 4, true, false);
    WriteLogRecord(log, "Help", "C:\\APPS\\TOOL\\README.TXT", 0, true, false);
    // A destination id passed as an unsigned 16-bit word is written sign-extended.
    WriteLogRecord(log, "Help", "C:\\WINDOWS\\TEMP\\T.TMP", 0xFFFC, true, false);

    // The folder is not stored: the key is the file name alone, and the folder has to come back
    // from the destination id in the first field.
    EXPECT_EQ(ReadValue(log, "Program", "TOOL.DLL"), "0|1|0");
    EXPECT_EQ(ReadValue(log, "Program", "SHARED.DLL"), "-3|0|0");
    EXPECT_EQ(ReadValue(log, "Program", "README.TXT"), "4|1|0");
    EXPECT_EQ(ReadValue(log, "Help", "README.TXT"), "0|1|0");
    // 0xFFFC is 65532, and as a signed 16-bit number that is 65532 - 65536 = -4.
    EXPECT_EQ(ReadValue(log, "Help", "T.TMP"), "-4|1|0");

    std::vector<std::string> keys;
    ReadSectionRecords(log, "Program",
                       [&](const std::string& key, const std::string&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"TOOL.DLL", "SHARED.DLL", "README.TXT"}));
}

TEST(UninstallLog, EarlierRecordsStay) {
    TempDir dir;
    std::string log = dir / "mvktd.log";
    dir.WriteFile("mvktd.log", "[Program]\r\nOLD.DLL=0|1|0\r\n");
    WriteLogRecord(log, "Program", "C:\\APPS\\NEW.DLL", 0, true, false);
    EXPECT_EQ(ReadValue(log, "Program", "OLD.DLL"), "0|1|0");
    EXPECT_EQ(ReadValue(log, "Program", "NEW.DLL"), "0|1|0");
}

TEST(UninstallLog, WritingIsBestEffort) {
    TempDir dir;
    WriteLogRecord(dir / "missing\\folder\\mvktd.log", "G", "C:\\A.DLL", 0, true, false);
    // A log that cannot be written must not stop the caller: the call returns normally and does
    // not create the missing folders.
    EXPECT_FALSE(dir.HostExists("missing"));
}

TEST(UninstallLog, ReadsRecordFields) {
    struct Case {
        const char* value;
        int destinationId, installed, replaced;
    };
    // Flags become 0 or 1, so 7 and -1 both read as 1. Missing flags and text without digits read
    // as 0, and fields after the third are ignored.
    const Case cases[] = {
        {"0|1|0", 0, 1, 0}, {"-3|0|0", -3, 0, 0}, {"32767|7|-1", 32767, 1, 1}, {"2", 2, 0, 0},
        {"x|y|z", 0, 0, 0}, {" -4 |1", -4, 1, 0}, {"12|1|1|extra", 12, 1, 1},
    };
    for (const Case& c : cases) {
        LogRecord r = ReadLogRecord(c.value, "[G] A.TXT");
        EXPECT_EQ(r.destinationId, c.destinationId) << c.value;
        EXPECT_EQ(r.installed, c.installed) << c.value;
        EXPECT_EQ(r.replaced, c.replaced) << c.value;
    }
}

TEST(UninstallLog, ProgramGroupReadsBackExactlyBesideTheOtherSections) {
    TempDir dir;
    std::string log = dir / "mvktd.log";
    // The sections [Program] and [groups] have names close to what the program group's own record
    // could use, so a mix-up with them would show.
    dir.WriteFile("mvktd.log", "[Program]\r\nTOOL.EXE=0|1|0\r\n[groups]\r\nProgram=a|b|1|1|1\r\n");
    // A plain profile read strips outer blanks and one pair of quotes, so these names have to be
    // stored in a form that survives it. The empty name must come back empty and not as the
    // fallback.
    const char* const names[] = {"Tandril Tools", "  blanks at both ends  ", "\"quoted\"", "'x'",
                                 ""};
    for (const char* name : names) {
        WriteProgramGroup(log, name);
        // The fallback differs from the names written, so a match can only have come from the log.
        EXPECT_EQ(ReadProgramGroup(log, "Morvek Quillon"), name);
    }
    // The records that were there keep their sections and keys.
    EXPECT_EQ(ReadValue(log, "Program", "TOOL.EXE"), "0|1|0");
    EXPECT_EQ(ReadValue(log, "groups", "Program"), "a|b|1|1|1");
    std::vector<std::string> keys;
    ReadSectionRecords(log, "Program",
                       [&](const std::string& key, const std::string&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"TOOL.EXE"}));
}

TEST(UninstallLog, LogWithoutProgramGroupGivesTheFallback) {
    TempDir dir;
    std::string log = dir / "mvktd.log";
    // The section is there but holds just a foreign key, which must count as no name. The second
    // check below covers a log file that does not exist.
    dir.WriteFile("mvktd.log", "[Program]\r\nTOOL.EXE=0|1|0\r\n[program group]\r\nother=x\r\n");
    EXPECT_EQ(ReadProgramGroup(log, "Morvek Quillon"), "Morvek Quillon");
    EXPECT_EQ(ReadProgramGroup(dir / "none.log", "Morvek Quillon"), "Morvek Quillon");
}
