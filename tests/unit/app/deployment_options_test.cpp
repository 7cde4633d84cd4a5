// The deployment options' values: which install folders and group names a run takes, how an
// answer file is written and read back, and what the run does with them before its first page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/deployment_options.h"
#include "app/setup_run.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/ini_file.h"
#include "test_support/temp_dir.h"
#include "resources/string_ids.h"

namespace {

// InstallFolderProblem returns an empty text for a folder it takes and otherwise the reason. A
// folder must start with a drive letter, a colon and a separator, so network paths are refused
// too. The names after that are checked one by one: lpt1.txt is refused as a device despite its
// extension, while CONSOLE and NULL only resemble device names and pass. InstallFolderText turns
// '/' into '\' and closes the folder with a single '\'.
TEST(DeploymentOptions, InstallFolders) {
    struct Case {
        const char* text;
        const char* problem;  // part of the reason; "" when the folder is taken
        const char* taken;    // the folder in directory form, when taken
    } cases[] = {
        {"C:\\APPS\\TANDRIL", "", "C:\\APPS\\TANDRIL\\"},
        {"d:\\Program Files\\Tandril\\", "", "d:\\Program Files\\Tandril\\"},
        {"C:/APPS/TANDRIL", "", "C:\\APPS\\TANDRIL\\"},
        {"C:\\", "", "C:\\"},
        {"C:\\TANDRIL.1\\CONSOLE\\NULL", "", "C:\\TANDRIL.1\\CONSOLE\\NULL\\"},
        {"", "no folder", nullptr},
        {"TANDRIL", "not a full path", nullptr},
        {"\\TANDRIL", "not a full path", nullptr},
        {"C:TANDRIL", "not a full path", nullptr},
        {"\\\\SERVER\\SHARE\\TANDRIL", "not a full path", nullptr},
        {"1:\\TANDRIL", "not a full path", nullptr},
        {"C:\\APPS:TANDRIL", "colon past the drive", nullptr},
        {"C:\\APPS\\\\TANDRIL", "empty folder name", nullptr},
        {"C:\\APPS\\..\\WINDOWS", "names \"..\"", nullptr},
        {"C:\\.\\APPS", "names \".\"", nullptr},
        {"C:\\APPS\\CON", "device CON", nullptr},
        {"C:\\lpt1.txt\\APPS", "device lpt1.txt", nullptr},
        {"C:\\APPS.\\TANDRIL", "ends in a dot or a blank", nullptr},
        {"C:\\APPS \\TANDRIL", "ends in a dot or a blank", nullptr},
        {"C:\\APPS\\TAN*", "character no folder name", nullptr},
        {"C:\\APPS\\TAN\"DRIL", "character no folder name", nullptr},
        {"C:\\APPS\\TAN\tDRIL", "character no folder name", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string problem = InstallFolderProblem(c.text);
        // taken is null in the refused rows, so it is compared in this branch alone.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(InstallFolderText(c.text), c.taken);
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

TEST(DeploymentOptions, InstallFolderLengthLimitCountsTheDirectoryForm) {
    // "C:\" and names up to the limit, with the trailing '\' counted whether given or not.
    const std::string longest = "C:\\" + std::string(kMaxInstallFolderLength - 4, 'A');
    // With L as the limit, the text has 3 + (L - 4) = L - 1 characters and reaches L once the
    // closing '\' is added. The next line gives that '\' itself and must count the same; one more
    // letter makes L + 1.
    EXPECT_EQ(InstallFolderProblem(longest), "");
    EXPECT_EQ(InstallFolderProblem(longest + "\\"), "");
    EXPECT_NE(InstallFolderProblem(longest + "A").find("longer than"), std::string::npos);
}

// A group name is held to rules like those of a single folder name: separators, device names and a
// final dot or blank are refused, while inner blanks, brackets, commas, '&' and an inner dot pass.
// A leading blank and the character 0x7F are refused as well.
TEST(DeploymentOptions, GroupNames) {
    struct Case {
        const char* name;
        const char* problem;  // part of the reason; "" when the name is taken
    } cases[] = {
        {"Tools", ""},
        {"Morvek Quillon", ""},
        {"Tools (2.0), old & new", ""},
        {"", "no group name"},
        {"Tools\\Old", "character no group name"},
        {"Tools/Old", "character no group name"},
        {"Tools: old", "character no group name"},
        {"\"Tools\"", "character no group name"},
        {"Tools|Old", "character no group name"},
        {"Tools\r\n", "character no group name"},
        {" Tools", "begins with a blank"},
        {"Tools ", "ends in a dot or a blank"},
        {"Tools.", "ends in a dot or a blank"},
        {"..", "names \"..\""},
        {"AUX", "device AUX"},
        {"Tools\x7f", "the program items refuse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = GroupNameProblem(c.name);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    EXPECT_EQ(GroupNameProblem(std::string(kMaxGroupNameLength, 'G')), "");
    EXPECT_NE(GroupNameProblem(std::string(kMaxGroupNameLength + 1, 'G')).find("longer than"),
              std::string::npos);
}

// What a name lacks is taken from the current folder: a relative name gets the whole folder, with
// a '\' put between when the folder has none at its end, and a name starting with a single '\'
// gets the drive alone. Names with a drive or a server stay as they are.
TEST(DeploymentOptions, AnswerFileNamesAreTakenFromTheCurrentFolder) {
    struct Case {
        const char* path;
        const char* current;
        const char* full;
    } cases[] = {
        {"ANSWERS.INI", "C:\\WORK\\", "C:\\WORK\\ANSWERS.INI"},
        {"SUB\\ANSWERS.INI", "C:\\WORK", "C:\\WORK\\SUB\\ANSWERS.INI"},
        {"\\ANSWERS.INI", "C:\\WORK\\", "C:\\ANSWERS.INI"},
        {"D:\\SETUP\\ANSWERS.INI", "C:\\WORK\\", "D:\\SETUP\\ANSWERS.INI"},
        {"\\\\SERVER\\SHARE\\ANSWERS.INI", "C:\\WORK\\", "\\\\SERVER\\SHARE\\ANSWERS.INI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullProgramPath(c.path, c.current), c.full) << c.path;
}

// The earlier file holds a key and a section that Answers has no field for. Writing replaces the
// file and does not merge into it, so both must be gone; comparing the whole text would show
// either one left behind.
TEST(AnswerFile, WrittenAnswersReadBackAndReplaceAnEarlierFile) {
    TempDir dir;
    PortableIniFile ini;
    dir.WriteFile("answers.ini",
                  "[answers]\r\nfolder=D:\\OLD\\\r\nextra=kept?\r\n[other]\r\na=b\r\n");
    Answers written;
    written.folder = "C:\\Program Files\\Tandril\\";
    written.group = "Morvek Quillon";
    written.installType = 2;
    ASSERT_TRUE(WriteAnswers(ini, dir / "answers.ini", written));
    EXPECT_EQ(dir.ReadFile("answers.ini"),
              "[answers]\r\nfolder=C:\\Program Files\\Tandril\\\r\ngroup=Morvek Quillon\r\n"
              "install type=2\r\n");

    Answers read;
    bool missing = true;
    EXPECT_EQ(ReadAnswers(ini, dir / "answers.ini", 2, &read, &missing), "");
    EXPECT_FALSE(missing);
    EXPECT_EQ(read.folder, written.folder);
    EXPECT_EQ(read.group, written.group);
    EXPECT_EQ(read.installType, 2);
}

// On a problem the caller's Answers keeps what it held before, which the preset group shows. A
// section header without keys is reported like a missing section. An empty folder value is a
// problem of its own, and so is a number with text after it, such as 2x.
TEST(AnswerFile, MissingOrDamagedFilesAreRefusedAndNothingIsTaken) {
    struct Case {
        const char* text;  // null: no file
        const char* problem;
    } cases[] = {
        {nullptr, "not there"},
        {"", "no [answers] section"},
        {"[setup]\r\nfolder=C:\\TANDRIL\r\n", "no [answers] section"},
        {"[answers]\r\n", "no [answers] section"},
        {"[answers]\r\nfolder=TANDRIL\r\n", "folder TANDRIL: not a full path"},
        {"[answers]\r\nfolder=\r\n", "folder : no folder"},
        {"[answers]\r\ngroup=A\\B\r\n", "group A\\B: a character"},
        {"[answers]\r\ninstall type=3\r\n", "install type 3: this setup offers only"},
        {"[answers]\r\ninstall type=2x\r\n", "install type 2x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(no file)");
        TempDir dir;
        if (c.text != nullptr) dir.WriteFile("answers.ini", c.text);
        Answers read;
        read.group = "untouched";
        bool missing = false;
        const std::string problem =
            ReadAnswers(PortableIniFile(), dir / "answers.ini", 2, &read, &missing);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // The flag marks a file that is not there; a damaged one is present and leaves it false.
        EXPECT_EQ(missing, c.text == nullptr);
        EXPECT_EQ(read.group, "untouched");
    }
}

// A run with its command line applied and its deployment options still to be taken. The tests call
// TakeDeploymentOptions themselves, because the file access and the current folder are its
// arguments.
struct OptionRun {
    explicit OptionRun(const std::string& commandLine) {
        run.CreateRunState();
        run.ApplyCommandLine(commandLine.c_str());
    }
    SetupRun run;
};

TEST(SetupRunDeployment, OptionsWinOverTheAnswerFileAndChooseFolderAndGroup) {
    TempDir dir;
    dir.WriteFile("a.ini", "[answers]\r\nfolder=D:\\FROM FILE\r\ngroup=File Group\r\n");
    struct Case {
        std::string commandLine;
        const char* folder;
        const char* group;
    } cases[] = {
        {"/B", "", "Morvek Quillon"},
        {"/DIR:C:\\APPS\\TANDRIL /GROUP:Tools", "C:\\APPS\\TANDRIL\\", "Tools"},
        {"/DIR:\"C:\\Program Files\\Tandril\" /GROUP:\"Morvek Tools\"",
         "C:\\Program Files\\Tandril\\", "Morvek Tools"},
        {"/LOADINF:" + dir / "a.ini", "D:\\FROM FILE\\", "File Group"},
        {"/LOADINF:" + dir / "a.ini" + " /GROUP:Tools", "D:\\FROM FILE\\", "Tools"},
        {"/DIR:E:\\X /LOADINF:" + dir / "a.ini", "E:\\X\\", "File Group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        OptionRun started(c.commandLine);
        EXPECT_FALSE(started.run.TakeDeploymentOptions(PortableIniFile(), dir.Path()));
        EXPECT_EQ(started.run.ChosenInstallFolder(), c.folder);
        EXPECT_EQ(started.run.ProgramGroup(), c.group);
        EXPECT_FALSE(started.run.Aborted());
    }
}

// Nothing is applied when one value is refused: in /GROUP:A\B /DIR:C:\OK the folder is good, yet
// it is not taken. The subject names what was refused; for an answer file that is the full path,
// so none.ini appears joined to the current folder.
TEST(SetupRunDeployment, ARefusedValueEndsTheRunAsFailedBeforeItsFirstPage) {
    TempDir dir;
    dir.WriteFile("bad.ini", "[answers]\r\ngroup=A:B\r\n");
    struct Case {
        std::string commandLine;
        int messageId;
        std::string subject;
        bool missing;
    } cases[] = {
        {"/Q /DIR:TANDRIL", IDS_CANNOT_INSTALL_INTO_FOLDER, "TANDRIL", false},
        {"/DIR:", IDS_CANNOT_INSTALL_INTO_FOLDER, "", false},
        {"/GROUP:A\\B /DIR:C:\\OK", IDS_CANNOT_USE_GROUP, "A\\B", false},
        {"/LOADINF:none.ini /DIR:C:\\OK", IDS_CANNOT_READ_ANSWER_FILE, dir / "none.ini", true},
        {"/LOADINF:bad.ini", IDS_CANNOT_READ_ANSWER_FILE, dir / "bad.ini", false},
        // The file's damage is not mended by an option that would replace its value.
        {"/LOADINF:bad.ini /GROUP:Tools", IDS_CANNOT_READ_ANSWER_FILE, dir / "bad.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        OptionRun started(c.commandLine);
        const OptionRefusal refusal =
            started.run.TakeDeploymentOptions(PortableIniFile(), dir.Path());
        EXPECT_EQ(refusal.messageId, c.messageId);
        EXPECT_EQ(refusal.subject, c.subject);
        EXPECT_EQ(refusal.missing, c.missing);
        EXPECT_FALSE(refusal.reason.empty());
        EXPECT_EQ(started.run.ChosenInstallFolder(), "");
        EXPECT_EQ(started.run.ProgramGroup(), "Morvek Quillon");
        // No page was shown, hence -1 as the last page; the refused run must still report 1.
        EXPECT_EQ(started.run.ExitCode(true, -1), 1);
    }
}

// An install would be stopped by these values: nonsense is no full path, and the answer file is
// not there. A removal must pass over them, so it neither stops nor changes its group.
TEST(SetupRunDeployment, ARemovalTakesNoneOfThem) {
    OptionRun started("/U /DIR:nonsense /GROUP:Tools /LOADINF:X:\\none.ini");
    EXPECT_FALSE(started.run.TakeDeploymentOptions(PortableIniFile(), "C:\\"));
    EXPECT_EQ(started.run.ChosenInstallFolder(), "");
    EXPECT_EQ(started.run.ProgramGroup(), "Morvek Quillon");
    EXPECT_FALSE(started.run.Aborted());
}

// Answers are saved for the outcomes in which the install reached its end, even with files left
// out or a restart pending. SaveAnswers returns true for the other outcomes too, as having nothing
// to save is no failure.
TEST(SetupRunDeployment, ACompletedInstallSavesItsChoices) {
    struct Case {
        RunOutcome outcome;
        bool saved;
    } cases[] = {
        {RunOutcome::completed, true},     {RunOutcome::someFilesNotInstalled, true},
        {RunOutcome::restartNeeded, true}, {RunOutcome::failed, false},
        {RunOutcome::cancelled, false},    {RunOutcome::writeFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        TempDir dir;
        OptionRun started("/GROUP:Tools /SAVEINF:saved.ini");
        ASSERT_FALSE(started.run.TakeDeploymentOptions(PortableIniFile(), dir.Path()));
        // The saved folder comes from destination 0, as no /DIR was given.
        started.run.Destinations().SetPath(0, "C:\\APPS\\TANDRIL\\");
        PortableIniFile ini;
        EXPECT_TRUE(started.run.SaveAnswers(ini, dir.Path(), c.outcome));
        ASSERT_EQ(dir.HostExists("saved.ini"), c.saved);
        if (!c.saved) continue;
        Answers read;
        bool missing = false;
        EXPECT_EQ(ReadAnswers(ini, dir / "saved.ini", SetupRun::kInstallType, &read, &missing), "");
        EXPECT_EQ(read.folder, "C:\\APPS\\TANDRIL\\");
        EXPECT_EQ(read.group, "Tools");
        EXPECT_EQ(read.installType, SetupRun::kInstallType);
    }
}

}  // namespace

namespace {

// The log names the files: a key in a group's section is a file name, and the first number of its
// value is the destination, with -1 for none. The groups added here carry the names of those
// sections.
TEST(SetupRunDeployment, TheInstalledSizeCountsEachLoggedFileOnceInKiB) {
    TempDir dir;
    OptionRun started("");
    SetupRun& run = started.run;
    run.SetLogPath(dir / "mvktd.log");
    run.Destinations().SetRelative(0, "\\T", -1);
    run.Destinations().SetPath(0, dir.Path());
    for (const char* name : {"Program", "Samples"}) {
        auto group = std::make_unique<FileGroup>();
        group->name = name;
        run.Groups().Add(std::move(group));
    }
    dir.WriteFile("A.EXE", std::string(2000, 'a'));
    dir.WriteFile("B.TXT", std::string(100, 'b'));
    // A file twice (in two groups, once in other letters), one that is gone, one without a
    // destination: 2100 bytes, 3 KiB.
    dir.WriteFile("mvktd.log",
                  "[Program]\r\nA.EXE=0|1|0\r\nGONE.TXT=0|1|0\r\nB.TXT=0|0|0\r\n"
                  "[Samples]\r\na.exe=0|1|0\r\nB.TXT=-1|1|0\r\n");
    // 2100 / 1024 is a little over 2 and is rounded up to 3. Counting a.exe again would give 4100
    // bytes, which is 5.
    EXPECT_EQ(run.InstalledKiB(), 3u);
    dir.WriteFile("mvktd.log", "[Program]\r\nGONE.TXT=0|1|0\r\n");
    // A log whose files are all gone gives 0, not 1 from rounding.
    EXPECT_EQ(run.InstalledKiB(), 0u);
}

}  // namespace
