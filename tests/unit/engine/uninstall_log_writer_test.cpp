// The run's log writer: what it keeps of an existing log, what is on disk after each record, how
// it hands the file back, and that it writes what the per-record path writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uninstall_log.h"
#include "engine/uninstall_log_writer.h"
#include "os/os.h"
#include "profile/ini_file.h"
#include "test_support/temp_dir.h"

namespace {

// A log of an earlier install: other sections, a comment, a blank line, LF-only line ends.
const char kEarlierLog[] =
    "; earlier install\n"
    "[Destinations]\n"
    "0=C:\\APP\n"
    "\n"
    "[Main]\n"
    "README.TXT=0|1|0\n"
    "OLD.DLL=-3|1|1\n"
    "[Shared]\n"
    "SHARED.DLL=-3|0|0\n";

struct Record {
    const char* group;
    const char* file;  // destination file name; the key is its name and extension
    int destination;
    bool installed;
    bool replaced;
};

// New keys, keys replaced in place (one spelt in other letter case), a new section, a record
// replaced twice in the run and an id that is sign-extended from 16 bits.
const Record kRecords[] = {
    {"Main", "Readme.txt", 1, true, false}, {"Main", "NEW.TXT", 0, true, false},
    {"Extra", "A.BIN", 2, false, true},     {"Shared", "SHARED.DLL", -3, true, true},
    {"Main", "NEW.TXT", 0, false, false},   {"Extra", "B.BIN", 0xFFFE, true, false},
};

InstallPath Destination(const TempDir& dir, const Record& r) {
    return InstallPath(dir / (std::string("APP\\") + r.file));
}

std::string Read(const std::string& log, const char* section, const char* key) {
    return ReadIniString(DefaultIniFile(), log.c_str(), section, key, "(none)", 256);
}

}  // namespace

TEST(UninstallLogWriter, KeepsTheEarlierLogAndHoldsEveryRecordAfterEach) {
    TempDir dir;
    dir.WriteFile("old.log", kEarlierLog);
    dir.WriteFile("new.log", kEarlierLog);
    std::string oldLog = dir / "old.log";
    std::string newLog = dir / "new.log";
    UninstallLogWriter writer{InstallPath(newLog)};
    std::vector<const Record*> written;
    for (const Record& r : kRecords) {
        WriteLogRecord(InstallPath(oldLog), r.group, Destination(dir, r), r.destination,
                       r.installed, r.replaced);
        writer.Write(r.group, Destination(dir, r), r.destination, r.installed, r.replaced);
        ASSERT_TRUE(writer.IsOpen()) << r.file;
        written.push_back(&r);
        // A crash now loses nothing: every record so far is in the file, with its last value,
        // while the writer still holds it open.
        for (const Record* w : written)
            EXPECT_EQ(Read(newLog, w->group, w->file), Read(oldLog, w->group, w->file))
                << "after " << r.group << "/" << r.file << ": " << w->group << "/" << w->file;
    }
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(Read(newLog, "Extra", "B.BIN"), "-2|1|0");
    EXPECT_EQ(Read(newLog, "Main", "README.TXT"), "1|1|0");
    EXPECT_EQ(Read(newLog, "Main", "OLD.DLL"), "-3|1|1");
    EXPECT_EQ(Read(newLog, "Destinations", "0"), "C:\\APP");
#ifndef _WIN32
    // Our own writer is the per-record path here: the texts are the same, byte for byte.
    EXPECT_EQ(dir.ReadFile("new.log"), dir.ReadFile("old.log"));
#endif
    std::string text = dir.ReadFile("new.log");
    EXPECT_EQ(text.rfind("; earlier install\n", 0), 0u) << text;
    EXPECT_NE(text.find("README.TXT=1|1|0"), std::string::npos) << "replaced in place\n" << text;
}

TEST(UninstallLogWriter, ThePlatformWriterAfterCloseKeepsTheRecords) {
    TempDir dir;
    dir.WriteFile("a.log", kEarlierLog);
    std::string log = dir / "a.log";
    // The profile functions have the earlier log in hand before the run.
    EXPECT_EQ(Read(log, "Main", "README.TXT"), "0|1|0");
    {
        UninstallLogWriter writer{InstallPath(log)};
        for (const Record& r : kRecords) {
            writer.Write(r.group, Destination(dir, r), r.destination, r.installed, r.replaced);
            // Records written in quick succession each show at once.
            EXPECT_EQ(Read(log, r.group, r.file),
                      LogRecordValue(r.destination, r.installed, r.replaced))
                << r.file;
        }
    }
    // The write-back of the tables after the run.
    ASSERT_TRUE(DefaultIniFile().WriteString("Destinations", "1", "C:\\APP\\SUB", log.c_str()));
    EXPECT_EQ(Read(log, "Main", "README.TXT"), "1|1|0");
    EXPECT_EQ(Read(log, "Main", "NEW.TXT"), "0|0|0");
    EXPECT_EQ(Read(log, "Extra", "B.BIN"), "-2|1|0");
    EXPECT_EQ(Read(log, "Shared", "SHARED.DLL"), "-3|1|1");
    EXPECT_EQ(Read(log, "Destinations", "1"), "C:\\APP\\SUB");
    // On disk too, read by our own reader (no cache).
    PortableIniFile ours;
    EXPECT_EQ(ReadIniString(ours, log.c_str(), "Main", "README.TXT", "", 256), "1|1|0");
    EXPECT_EQ(ReadIniString(ours, log.c_str(), "Extra", "A.BIN", "", 256), "2|0|1");
    EXPECT_EQ(ReadIniString(ours, log.c_str(), "Destinations", "1", "", 256), "C:\\APP\\SUB");
}

TEST(UninstallLogWriter, NoRecordLeavesNoFile) {
    TempDir dir;
    { UninstallLogWriter writer{InstallPath(dir / "none.log")}; }
    EXPECT_FALSE(dir.HostExists("none.log"));
}

TEST(UninstallLogWriter, ALogThatCannotBeOpenedIsBestEffort) {
    TempDir dir;
    ASSERT_TRUE(os::MakeDirectory((dir / "LOGDIR").c_str()));  // the log's name is a folder
    UninstallLogWriter writer{InstallPath(dir / "LOGDIR")};
    writer.Write("Main", InstallPath(dir / "APP\\A.TXT"), 0, true, false);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(writer.IsFallingBack());
    writer.Write("Main", InstallPath(dir / "APP\\B.TXT"), 0, true, false);
    EXPECT_FALSE(writer.IsOpen());
}
