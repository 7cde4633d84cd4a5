// The run's log writer: what it keeps of an existing log, what is on disk after each record, how
// it hands the file back, and that it writes what the per-record path writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "engine/uninstall_log.h"
#include "engine/uninstall_log_writer.h"
#include "os/os.h"
#include "profile/ini_document.h"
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

TEST(UninstallLogWriter, ARunsRecordsAreAppendedAndChangesWriteTheirLinesOnly) {
    struct Case {
        const char* name;
        const char* earlier;  // the log before the run, or null
        std::vector<Record> records;
        bool appends;  // every record only adds bytes at the end (else the lines from the change on
                       // are written again, or the one line of a value of the same length)
    };
    const Case cases[] = {
        {"fresh log, two groups",
         nullptr,
         {{"Main", "A.EXE", 0, true, false},
          {"Main", "B.DLL", -3, true, false},
          {"Extra", "C.TXT", 1, true, true},
          {"Extra", "D.TXT", 1, true, false}},
         true},
        {"group last in an earlier log without a final line end",
         "[Destinations]\r\n0=C:\\APP\r\n[Main]\r\nOLD.TXT=0|1|0",
         {{"Main", "A.EXE", 0, true, false}, {"Main", "B.EXE", 0, true, false}},
         true},
        {"earlier sections after the group; values longer, shorter and of the same length",
         kEarlierLog,
         {{"Main", "NEW.TXT", 0, true, false},
          {"Main", "README.TXT", -3, true, false},
          {"Main", "OLD.DLL", 0, true, false},
          {"Main", "OLD.DLL", 1, true, true},
          {"Shared", "SHARED.DLL", -3, true, false}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.earlier) dir.WriteFile("a.log", c.earlier);
        UninstallLogWriter writer{InstallPath(dir / "a.log")};
        std::vector<const Record*> written;
        for (const Record& r : c.records) {
            std::string before = c.earlier || !written.empty() ? dir.ReadFile("a.log") : "";
            writer.Write(r.group, Destination(dir, r), r.destination, r.installed, r.replaced);
            std::string after = dir.ReadFile("a.log");
            EXPECT_NE(IniDocument(after).FindValue(r.group, r.file), nullptr) << r.file;
            if (c.appends) {
                // Appended: whatever part of the record's bytes a crash lets through, every
                // earlier record reads as before.
                ASSERT_EQ(after.compare(0, before.size(), before), 0) << r.file;
                for (std::size_t k = before.size(); k <= after.size(); ++k) {
                    IniDocument torn(after.substr(0, k));
                    for (const Record* w : written) {
                        const std::string* value = torn.FindValue(w->group, w->file);
                        ASSERT_NE(value, nullptr) << "writing " << r.file << " lost " << w->file;
                        EXPECT_EQ(*value,
                                  LogRecordValue(w->destination, w->installed, w->replaced));
                    }
                }
            }
            written.push_back(&r);
        }
        writer.Close();
        // The file is the text of every record: nothing left over from a longer value.
        IniDocument expected(c.earlier ? c.earlier : "");
        for (const Record& r : c.records)
            expected.SetValue(r.group, r.file,
                              LogRecordValue(r.destination, r.installed, r.replaced));
        EXPECT_EQ(dir.ReadFile("a.log"), expected.Text());
    }
}

#ifndef _WIN32
// A run killed at any point: the log holds a first run of its records, each with its value, and
// the earlier log as it was.
TEST(UninstallLogWriter, AKilledRunLeavesEveryRecordWrittenBefore) {
    TempDir dir;
    dir.WriteFile("a.log", kEarlierLog);
    std::string log = dir / "a.log";
    std::string host = dir.HostPath() + "/a.log";
    struct stat st;
    ASSERT_EQ(::stat(host.c_str(), &st), 0);
    const off_t startSize = st.st_size;
    const int kMost = 20000;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UninstallLogWriter writer{InstallPath(log)};
        for (int i = 0; i < kMost; ++i)
            writer.Write("Extra", InstallPath(dir / ("APP\\F" + std::to_string(i) + ".BIN")), i % 7,
                         true, i % 2 == 0);
        _exit(0);
    }
    // Killed once a few thousand records are in, while it writes on.
    int status = 0;
    pid_t ended = 0;
    while (::stat(host.c_str(), &st) == 0 && st.st_size < startSize + 60000 &&
           (ended = ::waitpid(child, &status, WNOHANG)) == 0)
        sched_yield();
    ASSERT_EQ(ended, 0) << "the run ended before it was killed";
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string text = dir.ReadFile("a.log");
    EXPECT_EQ(text.compare(0, sizeof kEarlierLog - 1, kEarlierLog), 0);
    IniDocument document(text);
    std::vector<std::string> keys = document.KeyNames("Extra");
    ASSERT_GT(keys.size(), 1000u);
    // A record cut short by the kill can only be the last one.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        EXPECT_EQ(keys[i], "F" + std::to_string(i) + ".BIN");
        EXPECT_EQ(*document.FindValue("Extra", keys[i]),
                  LogRecordValue(static_cast<int>(i % 7), true, i % 2 == 0));
    }
    EXPECT_EQ(*document.FindValue("Main", "README.TXT"), "0|1|0");
}
#endif
