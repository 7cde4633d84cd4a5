// Diskette labels.
#include <gtest/gtest.h>

#include "profile/diskette_table.h"
#include "test_support/temp_dir.h"

TEST(DisketteTable, LoadsPositiveNumbersOnly) {
    TempDir dir;
    // Keys are converted to numbers before the check for positive ones: "abc" gives 0 and
    // 4294967295 gives -1, so both are dropped along with 0 and -1.
    dir.WriteFile("p.ini",
                  "[diskettes]\r\n"
                  "1=Tandril Disk 1|first\r\n"
                  "2=\r\n"
                  "0=zero\r\n"
                  "-1=negative\r\n"
                  "abc=letters\r\n"
                  "2000000000=far away\r\n"
                  "4294967295=wraps to -1\r\n");
    DisketteTable table;
    table.Load(dir / "p.ini");
    ASSERT_NE(table.GetLabel(1), nullptr);
    // The label ends at the first bar; "first" is not part of it.
    EXPECT_EQ(*table.GetLabel(1), "Tandril Disk 1");
    ASSERT_NE(table.GetLabel(2), nullptr);
    EXPECT_EQ(*table.GetLabel(2), "");  // an entry without label: the prompt names the number
    EXPECT_EQ(table.GetLabel(3), nullptr);
    EXPECT_EQ(table.GetLabel(0), nullptr);
    EXPECT_EQ(table.GetLabel(-1), nullptr);
    // A huge number must be stored like a small one, so the table cannot reserve a slot for each
    // number below it.
    ASSERT_NE(table.GetLabel(2000000000), nullptr);
    EXPECT_EQ(*table.GetLabel(2000000000), "far away");
    // Counts the entries 1, 2 and 2000000000, not the highest number.
    EXPECT_EQ(table.GetCount(), 3u);
}

TEST(DisketteTable, SetEntryReplaces) {
    DisketteTable table;
    auto entry = [](const char* label) {
        auto e = std::make_unique<DisketteEntry>();
        e->label = label;
        return e;
    };
    EXPECT_TRUE(table.SetEntry(3, entry("old")));
    EXPECT_TRUE(table.SetEntry(3, entry("new")));
    // A number below 1 is refused with false and leaves the table as it was.
    EXPECT_FALSE(table.SetEntry(0, entry("never")));
    EXPECT_FALSE(table.SetEntry(-5, entry("never")));
    EXPECT_EQ(*table.GetLabel(3), "new");
    EXPECT_EQ(table.GetCount(), 1u);

    DisketteTable empty;
    // A missing file leaves the table empty without an exception, unlike the destinations table.
    empty.Load("X:\\absent.ini");
    EXPECT_EQ(empty.GetCount(), 0u);
}
