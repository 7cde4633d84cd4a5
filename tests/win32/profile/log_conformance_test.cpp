// The uninstall log as the run's writer leaves it, read by the platform's private-profile
// functions: the same sections, the same keys in the same order and the same values as a log
// written record by record through the platform's writer.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "engine/uninstall_log.h"
#include "engine/uninstall_log_writer.h"
#include "test_support/temp_dir.h"

namespace {

// Names in a zero-separated list as the platform returns it.
std::vector<std::string> SplitList(const std::vector<char>& buffer, DWORD length) {
    std::vector<std::string> names;
    for (DWORD at = 0; at < length;) {
        std::string name(&buffer[at]);
        names.push_back(name);
        at += static_cast<DWORD>(name.size()) + 1;
    }
    return names;
}

// Every section, key and value of the file as GetPrivateProfileStringA sees them, one line each.
std::vector<std::string> Contents(const std::string& path) {
    std::vector<char> buffer(65536);
    std::vector<std::string> lines;
    DWORD length = GetPrivateProfileSectionNamesA(buffer.data(), 65536, path.c_str());
    for (const std::string& section : SplitList(buffer, length)) {
        lines.push_back("[" + section + "]");
        length = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), 65536,
                                          path.c_str());
        for (const std::string& key : SplitList(buffer, length)) {
            char value[256];
            GetPrivateProfileStringA(section.c_str(), key.c_str(), "(none)", value, sizeof value,
                                     path.c_str());
            lines.push_back(key + "=" + value);
        }
    }
    return lines;
}

struct Record {
    const char* group;
    const char* file;
    int destination;
    bool installed;
    bool replaced;
};

struct LogCase {
    const char* name;
    const char* earlierLog;  // null: no log before the run
    std::vector<Record> records;
};

}  // namespace

TEST(LogConformance, TheRunsWriterReadsAsThePerRecordPath) {
    const LogCase cases[] = {
        {"fresh log",
         nullptr,
         {{"Main", "A.TXT", 0, true, false},
          {"Main", "B.TXT", 1, true, true},
          {"Shared", "X.DLL", -3, false, true},
          {"Main", "A.TXT", 0, false, false}}},
        {"earlier install with other sections",
         "; earlier install\r\n[Destinations]\r\n0=C:\\APP\r\n1=C:\\APP\\SUB\r\n\r\n[Main]\r\n"
         "README.TXT=0|1|0\r\nOLD.DLL=-3|1|1\r\n[Groups]\r\nMain=1\r\n[Shared]\r\n"
         "SHARED.DLL=-3|0|0\r\n",
         {{"Main", "Readme.txt", 1, true, false},
          {"Main", "NEW.TXT", 0, true, false},
          {"Extra", "A.BIN", 2, false, true},
          {"Shared", "shared.dll", -3, true, true},
          {"Main", "NEW.TXT", 0, false, false},
          {"Extra", "B.BIN", 0xFFFE, true, false}}},
        {"blanks, LF ends and no end on the last line",
         "[Main]\n  C.TXT = 0|0|0  \n\n[Other]\nkey=value",
         {{"Main", "C.TXT", 0, true, true},
          {"Other", "D.TXT", 1, true, false},
          {"Tail", "E.TXT", 2, true, false}}},
    };
    TempDir dir;
    int n = 0;
    for (const LogCase& c : cases) {
        std::string oldLog = dir / ("old" + std::to_string(n) + ".log");
        std::string newLog = dir / ("new" + std::to_string(n) + ".log");
        ++n;
        if (c.earlierLog) {
            dir.WriteFile(oldLog.substr(dir.Path().size()), c.earlierLog);
            dir.WriteFile(newLog.substr(dir.Path().size()), c.earlierLog);
        }
        {
            UninstallLogWriter writer{InstallPath(newLog)};
            for (const Record& r : c.records) {
                InstallPath destination(dir / (std::string("APP\\") + r.file));
                WriteLogRecord(InstallPath(oldLog), r.group, destination, r.destination,
                               r.installed, r.replaced);
                writer.Write(r.group, destination, r.destination, r.installed, r.replaced);
                ASSERT_TRUE(writer.IsOpen()) << c.name;
                // Read while the writer holds the file open.
                EXPECT_EQ(Contents(newLog), Contents(oldLog)) << c.name << ", after " << r.file;
            }
        }
        std::vector<std::string> want = Contents(oldLog);
        EXPECT_EQ(Contents(newLog), want) << c.name;
        EXPECT_GT(want.size(), c.records.size()) << c.name;
    }
}

TEST(LogConformance, TheWriteBackAfterTheRunNeitherLosesNorRevives) {
    TempDir dir;
    std::string log = dir / "mvktd.log";
    // The platform writes and so holds the log before the run.
    ASSERT_TRUE(WritePrivateProfileStringA("Main", "A.TXT", "0|1|0", log.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Destinations", "0", "C:\\APP", log.c_str()));
    char value[256];
    {
        UninstallLogWriter writer{InstallPath(log)};
        // Two records in quick succession; each is seen by the platform's reader at once.
        writer.Write("Main", InstallPath(dir / "APP\\A.TXT"), 1, true, true);
        GetPrivateProfileStringA("Main", "A.TXT", "", value, sizeof value, log.c_str());
        EXPECT_STREQ(value, "1|1|1");
        writer.Write("Main", InstallPath(dir / "APP\\B.TXT"), 0, true, false);
        GetPrivateProfileStringA("Main", "B.TXT", "", value, sizeof value, log.c_str());
        EXPECT_STREQ(value, "0|1|0");
        writer.Write("Main", InstallPath(dir / "APP\\C.TXT"), 0, false, false);
    }
    // The write-back of the tables.
    ASSERT_TRUE(WritePrivateProfileStringA("Destinations", "1", "C:\\APP\\SUB", log.c_str()));
    std::string text = dir.ReadFile("mvktd.log");
    EXPECT_NE(text.find("1|1|1"), std::string::npos) << text;
    EXPECT_EQ(text.find("0|1|0\r\nB"), std::string::npos) << "old A.TXT revived\n" << text;
    EXPECT_NE(text.find("C.TXT=0|0|0"), std::string::npos) << text;
    EXPECT_NE(text.find("C:\\APP\\SUB"), std::string::npos) << text;
    std::vector<std::string> want = {"[Main]",        "A.TXT=1|1|1",    "B.TXT=0|1|0",
                                     "C.TXT=0|0|0",   "[Destinations]", "0=C:\\APP",
                                     "1=C:\\APP\\SUB"};
    EXPECT_EQ(Contents(log), want);
}
