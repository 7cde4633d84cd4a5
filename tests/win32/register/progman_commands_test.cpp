#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "register/progman_commands.h"

namespace {

// Fields not set here keep the defaults of AddItemFields, which the expected texts show as icon
// index 0, position -1,-1, no working directory, no hot key and a final 0. Null and empty icon
// paths are different inputs: null puts the command line in the icon field, empty leaves the field
// blank.
AddItemFields Item(const std::string& commandLine, const std::string& name, const char* iconPath) {
    AddItemFields fields;
    fields.commandLine = commandLine;
    fields.itemName = name;
    fields.iconPath = iconPath;
    return fields;
}

std::string AddItem(const AddItemFields& fields) {
    // Starting from a non-empty text makes a builder that refuses without clearing its output fail
    // the check below. Callers can therefore read an empty result as a refusal.
    std::string command = "unchanged";
    bool made = MakeAddItemCommand(fields, &command);
    EXPECT_EQ(made, !command.empty());
    return command;
}

TEST(ProgmanCommandsTest, GroupAndItemTexts) {
    std::string command;
    EXPECT_TRUE(MakeCreateGroupCommand("Morvek Quillon", nullptr, &command));
    EXPECT_EQ("[CreateGroup (\"Morvek Quillon\")]", command);
    EXPECT_TRUE(MakeCreateGroupCommand("Morvek Quillon", "QUILLON.GRP", &command));
    EXPECT_EQ("[CreateGroup (\"Morvek Quillon\", \"QUILLON.GRP\")]", command);
    EXPECT_TRUE(MakeReplaceItemCommand("Readme", &command));
    EXPECT_EQ("[ReplaceItem (Readme)]", command);
    EXPECT_TRUE(MakeDeleteItemCommand("Tandril Help", &command));
    EXPECT_EQ("[DeleteItem (Tandril Help)]", command);
    EXPECT_TRUE(MakeDeleteGroupCommand("Tools (old), [1]", &command));
    EXPECT_EQ("[DeleteGroup (\"Tools (old), [1]\")]", command);
    EXPECT_FALSE(MakeDeleteGroupCommand("My \"Group\"", &command));
    EXPECT_EQ("", command);
}

TEST(ProgmanCommandsTest, AddItemTextsCarryEveryField) {
    // A quoted program path with arguments, an empty icon field, no hot key.
    AddItemFields readme = Item(MakeCommandLine("C:\\Program Files\\X\\H.EXE", "/s"), "Readme", "");
    // The order is command line, title, icon path, icon index, x, y, working directory, hot key,
    // minimized. An empty field keeps its commas, since the position alone tells the fields apart.
    EXPECT_EQ("[AddItem (\"C:\\Program Files\\X\\H.EXE\" /s,\"Readme\",,0,-1,-1,,,0)]",
              AddItem(readme));

    // No blank: not quoted, the command line still ends with a blank.
    AddItemFields tool = Item(MakeCommandLine("C:\\APPS\\TOOL\\MVKTD.EXE", ""), "Tandril",
                              "C:\\APPS\\TOOL\\TOOL.ICO");
    tool.iconIndex = 2;
    // Zero is a hot key value of its own and is written as 0, unlike the default, which leaves the
    // field blank.
    tool.hotKey = 0;
    // The flag is normalised on output: 7 is written as 1.
    tool.minimized = 7;
    EXPECT_EQ(
        "[AddItem (C:\\APPS\\TOOL\\MVKTD.EXE ,\"Tandril\",C:\\APPS\\TOOL\\TOOL.ICO,2,-1,-1,,0,1)]",
        AddItem(tool));

    // No icon path at all: the command line stands for it; a working directory and a hot key.
    AddItemFields full = Item("C:\\T\\A.EXE -x", "A", nullptr);
    full.x = 10;
    full.y = 20;
    full.workingDirectory = "C:\\T";
    full.hotKey = 1601;
    EXPECT_EQ("[AddItem (C:\\T\\A.EXE -x,\"A\",C:\\T\\A.EXE -x,0,10,20,C:\\T,1601,0)]",
              AddItem(full));
    EXPECT_EQ("\"C:\\T\\A B.EXE\" ", MakeCommandLine("C:\\T\\A B.EXE", ""));
    // A tab forces the quotes just as a space does, and the separating blank follows the closing
    // quote even without arguments.
    EXPECT_EQ("\"C:\\T\\A\tB.EXE\" ", MakeCommandLine("C:\\T\\A\tB.EXE", ""));
    // No hot key is an exact match with -1, not a test for negative numbers: -2 is still written
    // out.
    EXPECT_EQ("", MakeHotKeyText(-1));
    EXPECT_EQ("0", MakeHotKeyText(0));
    EXPECT_EQ("-2", MakeHotKeyText(-2));
}

TEST(ProgmanCommandsTest, IconPathThatWouldEndTheCommandIsQuoted) {
    AddItemFields item = Item("C:\\T\\A.EXE ", "A", "C:\\Program Files (x86)\\T\\A.ICO");
    EXPECT_EQ("[AddItem (C:\\T\\A.EXE ,\"A\",\"C:\\Program Files (x86)\\T\\A.ICO\",0,-1,-1,,,0)]",
              AddItem(item));
    // This path has no blank and no parenthesis, so the comma alone must be enough to bring the
    // quotes.
    item.iconPath = "C:\\A,B\\A.ICO";
    EXPECT_EQ("[AddItem (C:\\T\\A.EXE ,\"A\",\"C:\\A,B\\A.ICO\",0,-1,-1,,,0)]", AddItem(item));
}

TEST(ProgmanCommandsTest, FieldsThatWouldEndTheCommandEarlyAreRefused) {
    std::string command = "unchanged";
    EXPECT_FALSE(MakeCreateGroupCommand("My \"Group\"", nullptr, &command));
    EXPECT_EQ("", command);
    EXPECT_FALSE(MakeCreateGroupCommand("Group", "A\".GRP", &command));
    EXPECT_TRUE(MakeCreateGroupCommand("Tools (old), [1]", nullptr, &command)) << "quoted field";

    // Each title holds a character that would cut a bare field short: a closing parenthesis, a
    // bracket, a comma or a quote.
    for (const char* title : {"Tool (x86)", "Tool]", "Tool, help", "\"Tool\""}) {
        EXPECT_FALSE(MakeReplaceItemCommand(title, &command)) << title;
        EXPECT_FALSE(MakeDeleteItemCommand(title, &command)) << title;
    }

    // In each row one field is meant to cause the refusal. The command line is already assembled,
    // so a path without blanks arrives bare and one with blanks arrives quoted; a null working
    // directory leaves that field blank.
    struct Case {
        std::string commandLine;
        std::string title;
        const char* workingDirectory;
    } refused[] = {
        {MakeCommandLine("C:\\T(x86)\\A.EXE", ""), "A", nullptr},  // unquoted program path
        {MakeCommandLine("C:\\T]\\A.EXE", ""), "A", nullptr},
        {MakeCommandLine("C:\\A,B\\A.EXE", ""), "A", nullptr},
        {MakeCommandLine("C:\\P F\\A\"B.EXE", ""), "A", nullptr},  // quote inside the quoted path
        {MakeCommandLine("C:\\P F\\A.EXE", "/x)"), "A", nullptr},  // arguments are not quoted
        {MakeCommandLine("C:\\P F\\A.EXE", "\"file\""), "A", nullptr},
        {"\"C:\\P F\\A.EXE", "A", nullptr},  // unbalanced quote
        {MakeCommandLine("C:\\T\\A.EXE", ""), "Say \"hi\"", nullptr},
        {MakeCommandLine("C:\\T\\A.EXE", ""), "A", "C:\\T)"},
    };
    for (const Case& c : refused) {
        // The icon stays empty so that it cannot be the reason for a refusal.
        AddItemFields fields = Item(c.commandLine, c.title, "");
        fields.workingDirectory = c.workingDirectory;
        EXPECT_EQ("", AddItem(fields)) << c.commandLine << " / " << c.title;
    }
    // Quoting cannot rescue an icon path that contains a quote itself, so the whole command is
    // refused.
    AddItemFields iconWithQuote = Item("C:\\T\\A.EXE ", "A", "C:\\\"\\A.ICO");
    EXPECT_EQ("", AddItem(iconWithQuote));
    // Characters that are safe inside the quoted fields.
    EXPECT_NE("", AddItem(Item(MakeCommandLine("C:\\P (x86)\\A.EXE", "/s"), "A (old), [1]", "")));
}

TEST(ProgmanCommandsTest, CommandThatDoesNotFitTheBufferIsRefused) {
    std::string command;
    // "[ReplaceItem ()]" is 16 characters: 495 more make 511, the most the buffer holds.
    EXPECT_TRUE(MakeReplaceItemCommand(std::string(495, 'T'), &command));
    EXPECT_EQ(511u, command.size());
    // 16 + 496 = 512, one over the limit. The command is dropped whole; a shortened title could
    // name a different item.
    EXPECT_FALSE(MakeReplaceItemCommand(std::string(496, 'T'), &command));
    EXPECT_EQ("", command);

    // The folder has 3 + 250 + 1 = 254 characters, so the command line has 260 and the icon path
    // 259. Together they make 519, past 511 before the other fields are counted. Without the icon
    // the rest fits.
    const std::string folder = "C:\\" + std::string(250, 'D') + "\\";
    const std::string icon = folder + "A.ICO";
    AddItemFields item = Item(folder + "A.EXE ", "A", icon.c_str());
    EXPECT_EQ("", AddItem(item));
    item.iconPath = "";
    EXPECT_NE("", AddItem(item));
}

// Two conditions hold an item back: its title starts with "Remove", compared with case, and the
// system is not NT with major version 3. Lower-case "remove", the shorter "Remov" and a title that
// ends in "Remove" do not match and are added. The last row shows that major version 3 is not
// enough without the NT platform.
TEST(ProgmanCommandsTest, RemoveItemsAreAddedOnlyOnWindowsNt3) {
    struct Case {
        const char* title;
        unsigned long platform;
        unsigned long major;
        bool add;
    } cases[] = {
        {"Remove Tandril", VER_PLATFORM_WIN32_WINDOWS, 4, false},
        {"Remove Tandril", VER_PLATFORM_WIN32_NT, 4, false},
        {"Remove Tandril", VER_PLATFORM_WIN32_NT, 10, false},
        {"Remove Tandril", VER_PLATFORM_WIN32_NT, 3, true},
        {"Remove", VER_PLATFORM_WIN32_WINDOWS, 4, false},
        {"remove Tandril", VER_PLATFORM_WIN32_NT, 4, true},
        {"Remov", VER_PLATFORM_WIN32_NT, 4, true},
        {"Tandril Remove", VER_PLATFORM_WIN32_NT, 4, true},
        {"Remove Tandril", VER_PLATFORM_WIN32_WINDOWS, 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.add, ShouldAddItem(c.title, c.platform, c.major))
            << c.title << " " << c.platform << "." << c.major;
    }
}

TEST(ProgmanCommandsTest, GroupListSplitsAtLineBreaks) {
    using List = std::vector<std::string>;
    // Carriage returns and line feeds separate names in any order and number, so runs of them
    // yield no empty names. The last name needs no line break, and a blank inside a name is kept.
    EXPECT_EQ((List{"Main", "Accessories"}), SplitGroupList("Main\r\nAccessories\r\n"));
    EXPECT_EQ((List{"Main", "Accessories", "Games"}),
              SplitGroupList("\r\n\r\nMain\n\rAccessories\r\r\nGames"));
    EXPECT_EQ(List{}, SplitGroupList("\r\n"));
    EXPECT_EQ(List{}, SplitGroupList(""));
    EXPECT_EQ((List{"Start Up"}), SplitGroupList("Start Up"));
}

}  // namespace
