// Groups with their install-type selection, and Program Manager targets.
#include <gtest/gtest.h>

#include "profile/file_group.h"
#include "profile/target_map.h"
#include "test_support/temp_dir.h"

TEST(FileGroupMap, LoadsInProfileOrderWithDefaultsForMissingFields) {
    TempDir dir;
    // "Help" has an empty second field, which must not shift the flags behind it. "Short" ends
    // after its first field, so everything else has to come from defaults.
    dir.WriteFile("p.ini",
                  "[groups]\r\n"
                  "Program=Main files|Always|1|1|1\r\n"
                  "Help=Help files||0|1|0\r\n"
                  "Extras=Extras|x|1|0|1\r\n"
                  "Short=only\r\n");
    FileGroupMap groups;
    groups.Load(dir / "p.ini");
    std::vector<std::string> names;
    for (const auto& g : groups)
        names.push_back(g->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Program", "Help", "Extras", "Short"}));
    const FileGroup* help = groups.Find("Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->firstText, "Help files");
    EXPECT_EQ(help->secondText, "");
    EXPECT_EQ(help->type2, 1);
    // Loading selects nothing, even where a type flag is 1; SelectGroups does that later.
    EXPECT_EQ(help->selected, 0);
    const FileGroup* shortOne = groups.Find("Short");
    EXPECT_EQ(shortOne->firstText, "only");
    EXPECT_EQ(shortOne->secondText, "");
    // The sum is an adequate check for three zeros only because flags are not negative.
    EXPECT_EQ(shortOne->type1 + shortOne->type2 + shortOne->type3, 0);
    EXPECT_EQ(groups.Find("help"), nullptr);  // names are exact

    FileGroupMap none;
    // Groups are optional: without the file the map stays empty and nothing is thrown.
    none.Load(dir / "absent.ini");
    EXPECT_EQ(none.GetCount(), 0u);
}

TEST(FileGroupMap, InstallTypesSelectGroups) {
    FileGroupMap groups;
    auto add = [&](const char* name, int t1, int t2, int t3) {
        auto g = std::make_unique<FileGroup>();
        g->name = name;
        g->type1 = t1;
        g->type2 = t2;
        g->type3 = t3;
        groups.Add(std::move(g));
    };
    add("a", 1, 0, 1);
    add("b", 0, 1, 0);
    add("c", 1, 1, 1);
    struct Case {
        int type;
        std::vector<int> selected;
    };
    // Type 2 follows the second flag and picks b and c. Type 4 takes every group whatever its
    // flags, and the unknown types 0 and 7 take none.
    const Case cases[] = {{0, {0, 0, 0}}, {1, {1, 0, 1}}, {2, {0, 1, 1}},
                          {3, {1, 0, 1}}, {4, {1, 1, 1}}, {7, {0, 0, 0}}};
    for (const Case& c : cases) {
        // The same map is used for all types, so each call must also clear what the one before
        // selected. After type 4 has set all three groups, type 7 has to bring them back to 0.
        SelectGroups(groups, c.type);
        std::vector<int> selected;
        for (const auto& g : groups)
            selected.push_back(g->selected);
        EXPECT_EQ(selected, c.selected) << "type " << c.type;
    }
}

TEST(FileGroupMap, SavesEveryGroupSelectedOrNot) {
    TempDir dir;
    dir.WriteFile("p.ini", "[groups]\r\nProgram=Main|Always|1|1|1\r\nExtras=Extras||1|0|7\r\n");
    FileGroupMap groups;
    groups.Load(dir / "p.ini");
    // Type 2 leaves Extras unselected, since its second flag is 0, yet the group must still reach
    // the saved file.
    SelectGroups(groups, 2);
    ASSERT_TRUE(groups.Save(dir / "log.ini"));
    FileGroupMap reread;
    reread.Load(dir / "log.ini");
    ASSERT_EQ(reread.GetCount(), 2u);
    const FileGroup* extras = reread.Find("Extras");
    ASSERT_NE(extras, nullptr);
    // The profile gave 7 for this flag, and it comes back from the log as a plain 1.
    EXPECT_EQ(extras->type3, 1);
    std::string file = dir.ReadFile("log.ini");
    EXPECT_NE(file.find("Program=Main|Always|1|1|1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Extras=Extras||1|0|1\r\n"), std::string::npos) << file;
}

TEST(FileGroupMap, ALaterGroupOfTheSameNameKeepsTheObject) {
    FileGroupMap groups;
    auto first = std::make_unique<FileGroup>();
    first->name = "g";
    // Add takes ownership and returns the object held by the map, which the test keeps to compare
    // addresses.
    FileGroup* kept = &groups.Add(std::move(first));
    auto second = std::make_unique<FileGroup>();
    second->name = "g";
    second->firstText = "new";
    // The new values are copied into the existing object, so pointers handed out earlier stay
    // valid and see the change.
    EXPECT_EQ(&groups.Add(std::move(second)), kept);
    EXPECT_EQ(groups.GetCount(), 1u);
    EXPECT_EQ(kept->firstText, "new");
}

TEST(TargetMap, FindsByFileNameInAnyCase) {
    TempDir dir;
    // The fields are icon index, hot key, minimized flag, item title, arguments, icon file and
    // program path. The second record stops after the title, so the last three must fall back to
    // empty text.
    dir.WriteFile("p.ini",
                  "[targets]\r\n"
                  "TOOL.EXE=2|-1|1|Tool|/x|TOOL.ICO|\r\n"
                  "Help.exe=0|65|0|Help\r\n");
    TargetMap targets;
    targets.Load(dir / "p.ini");
    for (const char* name : {"tool.exe", "Tool.Exe", "TOOL.EXE"}) {
        const Target* t = targets.Find(name);
        ASSERT_NE(t, nullptr) << name;
        // The search ignores case, but the name keeps the spelling of the profile.
        EXPECT_EQ(t->name, "TOOL.EXE");
        EXPECT_EQ(t->iconIndex, 2);
        EXPECT_EQ(t->hotKey, -1);
        EXPECT_EQ(t->minimized, 1);
        EXPECT_EQ(t->itemTitle, "Tool");
        EXPECT_EQ(t->arguments, "/x");
        EXPECT_EQ(t->iconFile, "TOOL.ICO");
        EXPECT_TRUE(t->programPath.IsEmpty());
    }
    // The extension belongs to the key; a bare name finds nothing.
    EXPECT_EQ(targets.Find("tool"), nullptr);
    const Target* help = targets.Find("HELP.EXE");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->hotKey, 65);
    EXPECT_EQ(help->arguments, "");
    EXPECT_EQ(help->iconFile, "");
}

TEST(TargetMap, MissingFieldsHaveDefaults) {
    TempDir dir;
    // "A.EXE=" has no field text at all but still makes a target, and "B.EXE=3" shows that one
    // given field leaves the defaults of the others alone.
    dir.WriteFile("p.ini", "[targets]\r\nA.EXE=\r\nB.EXE=3\r\n");
    TargetMap targets;
    targets.Load(dir / "p.ini");
    const Target* a = targets.Find("a.exe");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->iconIndex, 0);  // an empty field reads as 0
    // A missing hot key is -1 and not 0, unlike the other numbers.
    EXPECT_EQ(a->hotKey, -1);
    EXPECT_EQ(a->minimized, 0);
    EXPECT_EQ(a->itemTitle, "");
    EXPECT_EQ(targets.Find("b.exe")->iconIndex, 3);
    EXPECT_EQ(targets.Find("b.exe")->hotKey, -1);
}

TEST(TargetMap, SavesOnlyInstalledProgramsUnderLowerCaseKeys) {
    TempDir dir;
    dir.WriteFile("p.ini",
                  "[targets]\r\n"
                  "TOOL.EXE=2|-1|1|Tool|/x|TOOL.ICO|\r\n"
                  "UNUSED.EXE=0|-1|0|Unused|||\r\n");
    TargetMap targets;
    targets.Load(dir / "p.ini");
    // A filled program path is what marks a target as installed. UNUSED.EXE never gets one, so
    // Save leaves it out.
    targets.Find("tool.exe")->programPath = "C:\\PROGRAM FILES\\TOOL.EXE";
    ASSERT_TRUE(targets.Save(dir / "log.ini"));
    std::string file = dir.ReadFile("log.ini");
    EXPECT_NE(file.find("tool.exe=2|-1|1|Tool|/x|TOOL.ICO|C:\\PROGRAM FILES\\TOOL.EXE\r\n"),
              std::string::npos)
        << file;
    // The path at the end of the record also contains TOOL.EXE, but without an equals sign, so
    // only a key in the old spelling would match.
    EXPECT_EQ(file.find("TOOL.EXE="), std::string::npos);
    EXPECT_EQ(file.find("unused"), std::string::npos);
    EXPECT_EQ(file.find("UNUSED"), std::string::npos);

    TargetMap reread;
    reread.Load(dir / "log.ini");
    // A single entry comes back, and it is found by its upper case name although the saved key is
    // lower case.
    ASSERT_EQ(reread.GetCount(), 1u);
    EXPECT_EQ(std::string(reread.Find("TOOL.EXE")->programPath), "C:\\PROGRAM FILES\\TOOL.EXE");
}
