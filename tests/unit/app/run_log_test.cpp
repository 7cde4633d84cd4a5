// The run log of option L: its file and line format, what a run writes first and last, and a
// file that cannot be created.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "app/run_log_file.h"
#include "app/setup_run.h"
#include "test_support/temp_dir.h"
#include "toolkit/exceptions.h"

namespace {

// A fixed clock for the log. The year counts from 1900 and the month from zero, so 11 is December.
// The fields are local time, as the expected stamps are.
std::time_t Noon() {
    std::tm noon = {};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 18;
    noon.tm_hour = 12;
    noon.tm_min = 5;
    noon.tm_sec = 9;
    // Lets mktime work out whether daylight saving applies; a wrong fixed value could shift the
    // hour.
    noon.tm_isdst = -1;
    return std::mktime(&noon);
}

}  // namespace

TEST(RunLogFile, EachLineIsStampedAndOnDiskAtOnce) {
    TempDir dir;
    RunLogFile log(dir / "RUN.LOG", [] { return Noon(); });
    log.Line("first");
    // Read while the log is still open: a run killed now leaves this much.
    EXPECT_EQ(dir.ReadFile("RUN.LOG"), "2026-12-18 12:05:09 first\r\n");
    log.Note("member %s: %d", "A.TXT", 7);
    EXPECT_EQ(dir.ReadFile("RUN.LOG"),
              "2026-12-18 12:05:09 first\r\n2026-12-18 12:05:09 member A.TXT: 7\r\n");
}

TEST(RunLogFile, ALongNoteIsCutNotOverrun) {
    TempDir dir;
    {
        // No clock is passed here, so the stamp is matched by pattern below. The inner scope
        // closes the log before it is read.
        RunLogFile log(dir / "RUN.LOG");
        log.Note("%s", std::string(5000, 'x').c_str());
    }
    std::string text = dir.ReadFile("RUN.LOG");
    // The limit of 1023 characters applies to the message alone; the 20 characters of the stamp
    // and the line end come on top.
    EXPECT_TRUE(
        std::regex_match(text, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d x{1023}\r\n")))
        << text.size();
}

TEST(RunLogFile, AFileThatCannotBeCreatedThrowsAFileError) {
    TempDir dir;
    try {
        // The constructor itself has to throw; if it returns, FAIL ends the test.
        RunLogFile log(dir / "NO SUCH FOLDER\\RUN.LOG");
        FAIL() << "created";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_strFileName, dir / "NO SUCH FOLDER\\RUN.LOG");
        // The exception arrives by pointer, so the handler has to release it after its last use.
        e->Delete();
    }
}

TEST(SetupRun, TheRunLogStartsWithTheCommandLineAndEndsWithTheOutcome) {
    TempDir dir;
    const std::string command = "/U /Q /L:" + dir / "RUN.LOG";
    {
        // The order matters: the state exists before the options are applied, and the log is open
        // before Start so that the removal line lands in it. The scope ends the run before the
        // file is read.
        SetupRun run;
        run.CreateRunState();
        run.ApplyCommandLine(command.c_str());
        run.OpenRunLog(command.c_str());
        run.Start();
        run.NoteStop(RunOutcome::cancelled);
        run.SetAborted();
        // Started, and last seen on page 116: together with the cancel noted above this gives exit
        // code 5.
        run.LogOutcome(true, 116);
        run.DeleteRunState();
    }
    std::string text = dir.ReadFile("RUN.LOG");
    const std::string stamp = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ";
    // Paths differ between machines, so they are matched loosely. The dot does not match a line
    // break, so each loose part stays within its own line.
    std::regex expected(
        stamp + "Morvek Tandril Setup started, command line: /U /Q /L:.*RUN\\.LOG\r\n" + stamp +
        "options: remove, batch yes, quiet yes, ignore conditions no, notify thread 0\r\n" + stamp +
        "removal run: profile .*mvktd\\.log, source folder .*, uninstall log .*mvktd\\.log\r\n" +
        stamp +
        "outcome: cancelled by the user, exit code 5 \\(0 files not installed, restart not "
        "needed\\)\r\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}
