// The "installed files" section of the uninstall log: its record form, what the run's writer puts
// there and when, and how the reader takes torn records and a log without the section.
#include <gtest/gtest.h>

#include <string>

#include "engine/installed_files.h"
#include "engine/uninstall_log_writer.h"
#include "profile/ini_document.h"
#include "test_support/temp_dir.h"

namespace {

InstalledFile File(int id, const char* name, std::uint32_t size, std::uint32_t crc,
                   InstalledState state = InstalledState::installed, FileOrigin origin = {}) {
    InstalledFile file;
    file.origin = origin;
    file.destinationId = static_cast<std::int16_t>(id);
    file.name = name;
    file.size = size;
    file.crc = crc;
    file.state = state;
    return file;
}

}  // namespace

TEST(InstalledFileRecord, WrittenFormReadsBack) {
    const InstalledFile files[] = {
        File(0, "README.TXT", 5000, 0x3E105F31),
        File(-3, "TOOL.DLL", 0, 0, InstalledState::kept),
        File(1, "BIG.DAT", 4294967295u, 0xFFFFFFFF, InstalledState::restart),
        File(32767, "A", 1, 0x00000001, InstalledState::notPlaced),
        File(0, "SPLIT.BIN", 9, 7, InstalledState::installed, {2, "SET.AR2", true, 4294967295u}),
        File(0, "PLAIN.TXT", 9, 7, InstalledState::kept, {3, "PLAIN.TXT", false, 0}),
    };
    for (const InstalledFile& file : files) {
        std::string key = InstalledFileKey(file.destinationId, file.name);
        std::string value = InstalledFileValue(file);
        InstalledFile read;
        ASSERT_TRUE(ParseInstalledFile(key, value, &read)) << key << "=" << value;
        EXPECT_EQ(read.destinationId, file.destinationId);
        EXPECT_EQ(read.name, file.name);
        EXPECT_EQ(read.size, file.size);
        EXPECT_EQ(read.crc, file.crc);
        EXPECT_EQ(read.state, file.state);
        EXPECT_EQ(read.origin.diskette, file.origin.diskette);
        EXPECT_EQ(read.origin.file, file.origin.file);
        EXPECT_EQ(read.origin.inArchive, file.origin.inArchive);
        EXPECT_EQ(read.origin.headerOffset, file.origin.headerOffset);
    }
    EXPECT_EQ(InstalledFileKey(0xFFFE, "B.BIN"), "-2\\B.BIN");
    EXPECT_EQ(InstalledFileValue(File(0, "X", 5000, 0x3E105F31)), "5000|3E105F31|installed");
    EXPECT_EQ(
        InstalledFileValue(File(0, "X", 5, 1, InstalledState::restart, {1, "A.AR1", true, 8})),
        "5|00000001|1|A.AR1|8|restart");
}

TEST(InstalledFileRecord, TornAndForeignRecordsAreRefused) {
    const std::string key = "1\\BIG.DAT";
    // Every cut of a value, as a crash during the write leaves it, is refused, with the place
    // the file was read from or without.
    InstalledFile read;
    for (const std::string value :
         {"150000|0A1B2C3D|installed", "150000|0A1B2C3D|2|SET.AR1|3400|kept"}) {
        ASSERT_TRUE(ParseInstalledFile(key, value, &read));
        for (std::size_t length = 0; length < value.size(); ++length)
            EXPECT_FALSE(ParseInstalledFile(key, value.substr(0, length), &read))
                << value.substr(0, length);
    }
    struct Case {
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        {"BIG.DAT", "1|00000000|installed"},               // no destination
        {"1\\", "1|00000000|installed"},                   // no name
        {"x\\BIG.DAT", "1|00000000|installed"},            // id not a number
        {"40000\\BIG.DAT", "1|00000000|installed"},        // beyond 16 bits
        {"1\\BIG.DAT", "-1|00000000|installed"},           // negative size
        {"1\\BIG.DAT", "1|0000000|installed"},             // CRC cut to seven digits
        {"1\\BIG.DAT", "1|0x000000|installed"},            // not hex digits
        {"1\\BIG.DAT", "1|00000000|install"},              // state word cut
        {"1\\BIG.DAT", "1|00000000"},                      // no state
        {"1\\BIG.DAT", "1 |00000000|installed"},           // trailing text in a number
        {"1\\BIG.DAT", "1|00000000|0|A.AR1|8|installed"},  // diskette 0
        {"1\\BIG.DAT", "1|00000000|1||8|installed"},       // no source file
        {"1\\BIG.DAT", "1|00000000|1|A.AR1|x|installed"},  // offset not a number
        {"1\\BIG.DAT", "1|00000000|1|installed"},          // a diskette without its file
    };
    for (const Case& c : refused)
        EXPECT_FALSE(ParseInstalledFile(c.key, c.value, &read)) << c.key << "=" << c.value;
}

TEST(InstalledFilesSection, WrittenAtCloseWithOneRecordPerFolderOfAName) {
    TempDir dir;
    std::string log = dir / "a.log";
    UninstallLogWriter writer{InstallPath(log)};
    writer.Write("Main", InstallPath(dir / "APP\\README.TXT"), 0, true, false);
    writer.WriteInstalledFile(File(0, "README.TXT", 10, 0x11111111));
    writer.Write("Main", InstallPath(dir / "APP\\DATA\\README.TXT"), 1, true, false);
    writer.WriteInstalledFile(File(1, "README.TXT", 20, 0x22222222));
    // Until Close the group records are on disk and the section is not: a run that dies here
    // leaves a log that a removal still reads whole.
    EXPECT_EQ(IniDocument(dir.ReadFile("a.log")).KeyNames(kInstalledFilesSection).size(), 0u);
    EXPECT_EQ(*IniDocument(dir.ReadFile("a.log")).FindValue("Main", "README.TXT"), "1|1|0");
    writer.Close();

    InstalledFileRecords records = ReadInstalledFiles(InstallPath(log));
    ASSERT_TRUE(records.HasSection());
    ASSERT_EQ(records.files.size(), 2u);
    EXPECT_EQ(records.files[0].destinationId, 0);
    EXPECT_EQ(records.files[0].size, 10u);
    EXPECT_EQ(records.files[1].destinationId, 1);
    EXPECT_EQ(records.files[1].crc, 0x22222222u);
    EXPECT_EQ(records.unreadable, 0u);
}

TEST(InstalledFilesSection, ASecondRunReplacesItsRecordsAndKeepsTheRestOfTheLog) {
    TempDir dir;
    // An earlier run's section, with tables after it as the write-back leaves them.
    dir.WriteFile("a.log",
                  "[Main]\r\nA.EXE=0|1|0\r\n"
                  "[installed files]\r\n0\\A.EXE=100|AAAAAAAA|installed\r\n"
                  "0\\OLD.TXT=7|00000007|installed\r\n"
                  "[destinations]\r\n0=\\APP|-1|C:\\APP\\\r\n");
    {
        UninstallLogWriter writer{InstallPath(dir / "a.log")};
        writer.Write("Main", InstallPath(dir / "APP\\A.EXE"), 0, true, false);
        writer.WriteInstalledFile(File(0, "A.EXE", 200, 0xBBBBBBBB));
        writer.WriteInstalledFile(File(0, "NEW.TXT", 3, 0x00000003));
    }
    IniDocument text(dir.ReadFile("a.log"));
    EXPECT_EQ(*text.FindValue(kInstalledFilesSection, "0\\A.EXE"), "200|BBBBBBBB|installed");
    EXPECT_EQ(*text.FindValue(kInstalledFilesSection, "0\\OLD.TXT"), "7|00000007|installed");
    EXPECT_EQ(*text.FindValue(kInstalledFilesSection, "0\\NEW.TXT"), "3|00000003|installed");
    EXPECT_EQ(*text.FindValue("destinations", "0"), "\\APP|-1|C:\\APP\\");
}

TEST(InstalledFilesSection, AnOlderLogAndATornLastLine) {
    TempDir dir;
    dir.WriteFile("older.log",
                  "[Main]\r\nA.EXE=0|1|0\r\n[destinations]\r\n0=\\APP|-1|C:\\APP\\\r\n");
    EXPECT_FALSE(ReadInstalledFiles(InstallPath(dir / "older.log")).HasSection());
    EXPECT_FALSE(ReadInstalledFiles(InstallPath(dir / "none.log")).HasSection());

    dir.WriteFile("torn.log",
                  "[installed files]\r\n0\\A.EXE=100|AAAAAAAA|installed\r\n0\\B.EXE=200|BB");
    InstalledFileRecords records = ReadInstalledFiles(InstallPath(dir / "torn.log"));
    EXPECT_TRUE(records.HasSection());
    ASSERT_EQ(records.files.size(), 1u);
    EXPECT_EQ(records.files[0].name, "A.EXE");
    EXPECT_EQ(records.unreadable, 1u);
}
