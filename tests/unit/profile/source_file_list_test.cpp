// The source-file list: loading the group sections, the diskette order, the progress total.
#include <gtest/gtest.h>

#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "test_support/temp_dir.h"

namespace {

// The tests load source files from profile sections, or insert them by hand, and check the order
// in which the list keeps them. Files run by diskette number; within one diskette those that
// continue on the next come last, and otherwise the order of reading holds. Groups loaded from the
// same profile are attached to their files, and their selection decides which sizes enter the
// progress total. Names reduces a list to its names so the order can be compared at once.
std::vector<std::string> Names(const SourceFileList& list) {
    std::vector<std::string> names;
    for (const auto& f : list)
        names.push_back(f->name);
    return names;
}

}  // namespace

TEST(SourceFileList, OrdersByDisketteWithContinuingFilesLast) {
    TempDir dir;
    // The fourth field is the diskette. A negative number marks a file that continues: -1 means
    // diskette 1 with the continues flag set, so GOES_ON.Z moves behind ONE_B.Z but stays before
    // TWO.Z.
    dir.WriteFile("p.ini",
                  "[Main]\r\n"
                  "TWO.Z=10|1|3|2|0|\r\n"
                  "ONE_A.Z=10|1|3|1|0|\r\n"
                  "GOES_ON.Z=10|1|3|-1|0|\r\n"
                  "ONE_B.Z=10|1|3|1|0|\r\n");
    SourceFileList list;
    list.LoadSection(dir / "p.ini", "Main", nullptr);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ONE_A.Z", "ONE_B.Z", "GOES_ON.Z", "TWO.Z"}));
    const SourceFile& goesOn = **std::next(list.begin(), 2);
    EXPECT_EQ(goesOn.disketteNumber, 1);
    EXPECT_TRUE(goesOn.continues);
    EXPECT_FALSE(list.begin()->get()->continues);
}

TEST(SourceFileList, GroupsShareOneRunPerDiskette) {
    TempDir dir;
    dir.WriteFile("p.ini",
                  "[groups]\r\n"
                  "First=a|b|1|1|0\r\n"
                  "NoSection=a|b|1|1|1\r\n"
                  "Second=a|b|1|0|1\r\n"
                  "[First]\r\n"
                  "F_CONT.Z=1|1|1|-1|0|\r\n"
                  "F_ONE.Z=2|1|1|1|0|\r\n"
                  "F_TWO.Z=4|1|1|2|0|\r\n"
                  "[Second]\r\n"
                  "S_ONE.Z=8|1|1|1|0|\r\n"
                  "S_CONT.Z=16|1|1|-1|0|\r\n"
                  "S_README.TXT=32|0|1|1|-1|note\r\n");
    FileGroupMap groups;
    groups.Load(dir / "p.ini");
    SourceFileList list;
    list.Load(dir / "p.ini", groups);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"F_ONE.Z", "S_ONE.Z", "S_README.TXT",
                                                     "F_CONT.Z", "S_CONT.Z", "F_TWO.Z"}));
    // The first letter of each name tells its section. Files of both groups are mixed within a
    // diskette, so the group has to travel with the file.
    for (const auto& f : list)
        EXPECT_EQ(f->group, groups.Find(f->name[0] == 'F' ? "First" : "Second")) << f->name;

    SelectGroups(groups, 2);  // only First
    // The sizes are different powers of two, so a total shows exactly which files were counted: 7
    // is 1 + 2 + 4 from First, and 56 is 8 + 16 + 32 from Second.
    EXPECT_EQ(list.GetProgressTotal(), 1u + 2u + 4u);
    SelectGroups(groups, 3);  // only Second: the plain file not copied still counts
    EXPECT_EQ(list.GetProgressTotal(), 8u + 16u + 32u);
    SelectGroups(groups, 0);
    EXPECT_EQ(list.GetProgressTotal(), 0u);
}

TEST(SourceFileList, PicksTheRecordFields) {
    TempDir dir;
    dir.WriteFile("p.ini",
                  "[G]\r\n"
                  "PLAIN.TXT=123456|0|1|3|-3|free text\r\n"
                  "LOG_RECORD=0|1|0\r\n"
                  "WIDE.Z=70000|32767|32767|-2|-3|\r\n");
    FileGroup group;
    group.name = "G";
    SourceFileList list;
    list.LoadSection(dir / "p.ini", "G", &group);
    ASSERT_EQ(list.GetCount(), 3u);
    // The list is in diskette order, not file order: LOG_RECORD has 0, WIDE.Z 2 and PLAIN.TXT 3.
    auto it = list.begin();
    const SourceFile& log = **it++;  // fields 3 to 5 missing
    EXPECT_EQ(log.name, "LOG_RECORD");
    EXPECT_EQ(log.size, 0);
    EXPECT_EQ(log.kind, 1);
    EXPECT_EQ(log.memberCount, 0);
    EXPECT_EQ(log.disketteNumber, 0);
    EXPECT_FALSE(log.continues);
    // A missing destination reads as -1 while the other missing numbers read as 0, because 0 is
    // itself a valid destination id.
    EXPECT_EQ(log.destinationId, -1);
    EXPECT_EQ(log.text, "");
    const SourceFile& wide = **it++;  // the ends of the 16-bit fields' ranges
    // Size is wider than the 16-bit fields beside it: 70000 would not fit in one of those.
    EXPECT_EQ(wide.size, 70000);
    EXPECT_EQ(wide.kind, 32767);
    EXPECT_EQ(wide.memberCount, 32767);
    EXPECT_EQ(wide.disketteNumber, 2);
    EXPECT_TRUE(wide.continues);
    EXPECT_EQ(wide.destinationId, -3);
    const SourceFile& plain = **it++;
    EXPECT_EQ(plain.size, 123456);
    EXPECT_EQ(plain.kind, SourceFile::kPlainFile);
    EXPECT_EQ(plain.memberCount, 1);
    EXPECT_EQ(plain.disketteNumber, 3);
    EXPECT_EQ(plain.destinationId, -3);
    EXPECT_EQ(plain.text, "free text");
    EXPECT_EQ(plain.group, &group);
}

TEST(SourceFileList, InsertKeepsReadingOrderWithinARun) {
    SourceFileList list;
    auto add = [&](const char* name, int diskette, bool continues) {
        list.Insert(
            std::make_unique<SourceFile>(name, 1, 0, 1, diskette, continues, 0, "", nullptr));
    };
    add("c3", 3, true);
    add("a1", 1, false);
    add("b3", 3, false);
    add("c1", 1, true);
    add("b1", 1, false);
    add("d3", 3, true);
    add("a2", 2, false);
    // On diskette 3, b3 arrives after c3 but does not continue, so it goes in front. d3 continues
    // as c3 does and stays behind it, in order of arrival.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a1", "b1", "c1", "a2", "b3", "c3", "d3"}));
    EXPECT_EQ(list.GetProgressTotal(), 0u);  // files without a group are never selected
}
