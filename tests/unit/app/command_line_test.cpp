/*
 * Checks how a command line is cut into options and what settings a run takes from them. The first
 * tests look at CommandLine itself: its text becomes a table of keys and values, read through
 * GetOption, HasOption and GetCount. The later ones pass a line through ApplyOptions and compare
 * the fields of the ParsedOptions it returns. Option letters are case-sensitive, so several
 * ApplyOptions rows give a lower-case letter and expect no effect.
 */
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// Every key the parser may produce in these cases; the map below lists the ones present.
const char* const kProbeKeys[] = {
    "D", "DA", "T",    "U", "u", "B", "I",  "#0",  "#1",    "#2",      "",        "/", "A",
    "X", "Ta", "\xe4", "Q", "q", "L", "LC", "DIR", "GROUP", "SAVEINF", "LOADINF", "?", "dir"};

// Builds the table by asking GetOption for one probe key after another. A key that kProbeKeys
// lacks stays out of the result; the GetCount check next to the call makes up for that.
std::map<std::string, std::string> Probe(const CommandLine& line) {
    std::map<std::string, std::string> present;
    for (const char* key : kProbeKeys) {
        std::string value;
        if (line.GetOption(key, &value)) present[key] = value;
    }
    return present;
}

}  // namespace

// A word that starts with '/' is an option. With a colon in it, the key is the text before the
// first colon: /DA:\SETUP gives DA and \SETUP. Without one, the key is the single character after
// the slash and the rest is the value: /UB gives U and B. Other words get the keys #0, #1 and so
// on, by their own count. Blanks end a word but tabs do not, a lone slash yields nothing, and a
// repeated key keeps its last value, even an empty one.
TEST(CommandLine, WordsBecomeKeysAndValues) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"/", {}},
        {"/ / /", {}},
        {"/T4711", {{"T", "4711"}}},
        {"/T:4711", {{"T", "4711"}}},
        {"/U", {{"U", ""}}},
        {"/D:A:\\SETUP", {{"D", "A:\\SETUP"}}},
        {"/DA:\\SETUP", {{"DA", "\\SETUP"}}},
        {"/UB", {{"U", "B"}}},
        {"/u", {{"u", ""}}},
        {"/U:x", {{"U", "x"}}},
        {"/T:12 /T:34", {{"T", "34"}}},
        {"/T12 /T:", {{"T", ""}}},
        {"/D:B:\\DISK1 /B", {{"D", "B:\\DISK1"}, {"B", ""}}},
        {"  /U    /B  ", {{"U", ""}, {"B", ""}}},
        {"/T\t12", {{"T", "\t12"}}},
        {"/U\t/B", {{"U", "\t/B"}}},
        {"\t/U", {{"#0", "\t/U"}}},
        {"/:x", {{"", "x"}}},
        {"//", {{"/", ""}}},
        {"one /I two  three", {{"#0", "one"}, {"I", ""}, {"#1", "two"}, {"#2", "three"}}},
        {"/T  -12", {{"T", ""}, {"#0", "-12"}}},
        {"/Ta:1:2", {{"Ta", "1:2"}}},
        {"/\xe4\xfc /X\xff", {{"\xe4", "\xfc"}, {"X", "\xff"}}},
        {"/Q /L:C:\\RUN.LOG", {{"Q", ""}, {"L", "C:\\RUN.LOG"}}},
        {"/q /LC:\\RUN.LOG", {{"q", ""}, {"LC", "\\RUN.LOG"}}},
        // Double quotes group blanks into the word and are dropped, wherever they stand.
        {"/DIR:\"C:\\Program Files\\Tandril\" /B",
         {{"DIR", "C:\\Program Files\\Tandril"}, {"B", ""}}},
        {"/L:\"C:\\My Logs\\setup.log\"", {{"L", "C:\\My Logs\\setup.log"}}},
        {"\"/GROUP:Morvek Tools\" /U", {{"GROUP", "Morvek Tools"}, {"U", ""}}},
        {"/GROUP:Morvek\" \"Tools", {{"GROUP", "Morvek Tools"}}},
        {"/DIR:C:\\Program Files", {{"DIR", "C:\\Program"}, {"#0", "Files"}}},
        {"/L:\"C:\\A B /U", {{"L", "C:\\A B /U"}}},
        {"\"\" /B", {{"#0", ""}, {"B", ""}}},
        {"/L:\"\"", {{"L", ""}}},
        {"/DIR:\"C:\\Program Files\\\" /B", {{"DIR", "C:\\Program Files\\"}, {"B", ""}}},
        {"/? /SAVEINF:A.INI /LOADINF:B.INI /dir:C:\\X",
         {{"?", ""}, {"SAVEINF", "A.INI"}, {"LOADINF", "B.INI"}, {"dir", "C:\\X"}}},
    };
    for (const Case& c : cases) {
        CommandLine line(c.text);
        EXPECT_EQ(Probe(line), c.expected) << '"' << c.text << '"';
        // The count catches a key outside kProbeKeys, which Probe could not report. Repeated keys
        // count once: /T:12 /T:34 expects 1.
        EXPECT_EQ(line.GetCount(), static_cast<int>(c.expected.size())) << '"' << c.text << '"';
    }
}

// A missing key without a default leaves the output as it was, and with a default it writes that
// default. A present key writes its own value even when that is empty. The return value tells
// presence alone, so it is false when the default was used.
TEST(CommandLine, GetOptionReturnsTheDefaultOnlyWhenTheKeyIsMissing) {
    CommandLine line("/U /D:");
    std::string value = "untouched";
    EXPECT_FALSE(line.GetOption("T", &value));
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(line.GetOption("T", &value, "0"));
    EXPECT_EQ(value, "0");
    EXPECT_TRUE(line.GetOption("D", &value, "fallback"));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(line.GetOption("U", nullptr));
    EXPECT_TRUE(line.HasOption("U"));
    EXPECT_FALSE(line.HasOption("u"));
    // Keys are stored without their slash, and the case of the letter counts.
    EXPECT_FALSE(line.HasOption("/U"));
}

// A null text counts as an empty line. The long text then holds 20000 plain words, a value of
// 100000 characters and a number of 5000 digits, to show that none of them is cut short.
TEST(CommandLine, NullAndVeryLongTexts) {
    EXPECT_EQ(CommandLine(nullptr).GetCount(), 0);

    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "word ";
    text += "/D:" + std::string(100000, 'x') + " /T:" + std::string(5000, '9');
    CommandLine line(text.c_str());
    // 20000 plain words, #0 to #19999, plus the keys D and T.
    EXPECT_EQ(line.GetCount(), 20002);
    std::string value;
    ASSERT_TRUE(line.GetOption("#19999", &value));
    EXPECT_EQ(value, "word");
    ASSERT_TRUE(line.GetOption("D", &value));
    EXPECT_EQ(value.size(), 100000u);
    // The 5000 nines stop at the largest signed 32-bit value instead of wrapping.
    EXPECT_EQ(ApplyOptions(line).notifyThread, 2147483647u);
}

// The text is read as a signed decimal: leading white space and one sign are accepted, digits run
// up to the first other character, and a text without digits gives 0. Values past either end of
// the signed 32-bit range stop at that end. The result is then taken as unsigned, so -12 becomes
// 4294967296 - 12 = 0xFFFFFFF4.
TEST(CommandLine, ThreadIdFollowsTheDecimalConversion) {
    struct Case {
        const char* value;
        std::uint32_t thread;
    } cases[] = {
        {"4711", 4711},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"\t 34", 34},
        {"+56", 56},
        {"-12", 0xFFFFFFF4u},
        {"--1", 0},
        {"- 1", 0},
        {"0x10", 0},
        {"007", 7},
        {"2147483647", 2147483647u},
        {"2147483648", 2147483647u},
        {"-2147483648", 0x80000000u},
        {"-99999999999999999999", 0x80000000u},
        {"\xff"
         "1",
         0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalThreadId(c.value), c.thread) << c.value;
}

TEST(ApplyOptions, OptionTable) {
    struct Case {
        const char* text;
        bool hasDirectory;
        const char* directory;
        std::uint32_t thread;
        bool remove, batch, ignore;
        bool quiet = false, hasLog = false;
        const char* logFile = "";
        bool verify = false;
        bool repair = false;
    } cases[] = {
        {"", false, "", 0, false, false, false},
        {"/D:B:\\DISK1 /B", true, "B:\\DISK1", 0, false, true, false},
        {"/DA:\\SETUP", false, "", 0, false, false, false},
        {"/D", true, "", 0, false, false, false},
        {"/T4711", false, "", 4711, false, false, false},
        {"/T:12 /T:34", false, "", 34, false, false, false},
        {"/Tabc", false, "", 0, false, false, false},
        {"/T0", false, "", 0, false, false, false},
        {"/T-12", false, "", 0xFFFFFFF4u, false, false, false},
        {"/T\t-12", false, "", 0xFFFFFFF4u, false, false, false},
        {"/T  -12", false, "", 0, false, false, false},
        {"/U /D:X:\\", true, "X:\\", 0, true, false, false},
        {"/U:x", false, "", 0, true, false, false},
        {"/u /b /i /d:C:\\ /t5", false, "", 0, false, false, false},
        {"/UB", false, "", 0, true, false, false},
        {"/I /B /X:7 #T:5 T5", false, "", 0, false, true, true},
        // Q is quiet and implies B; L names the run log, up to the end of its word.
        {"/Q", false, "", 0, false, true, false, true},
        {"/Q:x /U", false, "", 0, true, true, false, true},
        {"/QB", false, "", 0, false, true, false, true},
        {"/q /l:C:\\RUN.LOG", false, "", 0, false, false, false, false},
        {"/B /L:C:\\LOGS\\RUN.LOG", false, "", 0, false, true, false, false, true,
         "C:\\LOGS\\RUN.LOG"},
        {"/L:C:\\a:b /L:D:\\LAST.LOG", false, "", 0, false, false, false, false, true,
         "D:\\LAST.LOG"},
        {"/L", false, "", 0, false, false, false, false, true, ""},
        {"/LC:\\RUN.LOG", false, "", 0, false, false, false},
        {"/L:C:\\MY LOG.TXT", false, "", 0, false, false, false, false, true, "C:\\MY"},
        {"/U /Q /L:C:\\OUT.LOG /D:A:\\", true, "A:\\", 0, true, true, false, true, true,
         "C:\\OUT.LOG"},
        // V verifies, with any value; v is not V.
        {"/V", false, "", 0, false, false, false, false, false, "", true},
        {"/V:x /Q", false, "", 0, false, true, false, true, false, "", true},
        {"/v", false, "", 0, false, false, false, false, false, "", false},
        {"/R /Q", false, "", 0, false, true, false, true, false, "", false, true},
        {"/r", false, "", 0, false, false, false, false, false, "", false, false},
    };
    for (const Case& c : cases) {
        ParsedOptions options = ApplyOptions(CommandLine(c.text));
        EXPECT_EQ(options.hasDirectory, c.hasDirectory) << c.text;
        EXPECT_EQ(options.directory, c.directory) << c.text;
        EXPECT_EQ(options.notifyThread, c.thread) << c.text;
        EXPECT_EQ(options.removeMode, c.remove) << c.text;
        EXPECT_EQ(options.batchMode, c.batch) << c.text;
        EXPECT_EQ(options.ignoreConditions, c.ignore) << c.text;
        EXPECT_EQ(options.quietMode, c.quiet) << c.text;
        EXPECT_EQ(options.hasLogFile, c.hasLog) << c.text;
        EXPECT_EQ(options.logFile, c.logFile) << c.text;
        EXPECT_EQ(options.verifyMode, c.verify) << c.text;
        EXPECT_EQ(options.repairMode, c.repair) << c.text;
    }
}

// DIR, GROUP, SAVEINF and LOADINF have several letters, so they need the colon to be read as keys.
// An empty value, as in /DIR:, still counts as given; the has-flags keep that apart from an option
// left out, whose text is empty too.
TEST(ApplyOptions, DeploymentOptions) {
    struct Case {
        const char* text;
        bool hasFolder;
        const char* folder;
        bool hasGroup;
        const char* group;
        const char* save;  // null: no SAVEINF
        const char* load;  // null: no LOADINF
        bool usage;
    } cases[] = {
        {"", false, "", false, "", nullptr, nullptr, false},
        {"/Q /DIR:C:\\APPS\\TANDRIL /GROUP:Tools", true, "C:\\APPS\\TANDRIL", true, "Tools",
         nullptr, nullptr, false},
        {"/DIR:\"C:\\Program Files\\Tandril\" /GROUP:\"Morvek Quillon\"", true,
         "C:\\Program Files\\Tandril", true, "Morvek Quillon", nullptr, nullptr, false},
        {"/DIR: /GROUP:", true, "", true, "", nullptr, nullptr, false},
        // DIR without its colon is option D with the value "IR", as every option is read.
        {"/DIR", false, "", false, "", nullptr, nullptr, false},
        {"/dir:C:\\X /group:Tools /saveinf:A /loadinf:B", false, "", false, "", nullptr, nullptr,
         false},
        {"/SAVEINF:\"C:\\My Answers\\tandril.ini\" /LOADINF:B.INI", false, "", false, "",
         "C:\\My Answers\\tandril.ini", "B.INI", false},
        {"/? /Q", false, "", false, "", nullptr, nullptr, true},
        {"/?:x", false, "", false, "", nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParsedOptions options = ApplyOptions(CommandLine(c.text));
        EXPECT_EQ(options.hasInstallFolder, c.hasFolder);
        EXPECT_EQ(options.installFolder, c.folder);
        EXPECT_EQ(options.hasGroup, c.hasGroup);
        EXPECT_EQ(options.group, c.group);
        EXPECT_EQ(options.hasSaveAnswers, c.save != nullptr);
        EXPECT_EQ(options.saveAnswersFile, c.save != nullptr ? c.save : "");
        EXPECT_EQ(options.hasLoadAnswers, c.load != nullptr);
        EXPECT_EQ(options.loadAnswersFile, c.load != nullptr ? c.load : "");
        EXPECT_EQ(options.usage, c.usage);
    }
    // The table has no column for the directory, so the value that /DIR hands to option D is
    // checked apart.
    EXPECT_EQ(ApplyOptions(CommandLine("/DIR")).directory, "IR");
}
