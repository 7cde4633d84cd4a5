// Our INI reader and writer against the shared cases, and the file text it leaves.
#include <gtest/gtest.h>

#include "profile/ini_file.h"
#include "test_support/temp_dir.h"
#include "unit/profile/ini_cases.h"

// Runs PortableIniFile against files in a temporary folder. The first test takes a shared case
// table: each case prepares its own file, then its queries are asked and the answers compared as
// text. The others check the exact bytes that writes leave, a write into a missing folder, and
// reads into buffers of zero or one byte.
TEST(PortableIniFile, AnswersEveryCase) {
    TempDir dir;
    PortableIniFile ours;
    int n = 0;
    for (const IniCase& c : IniCases()) {
        std::string path = dir / ("case" + std::to_string(n++) + ".ini");
        ASSERT_TRUE(PrepareIniCase(ours, c, path)) << c.name;
        for (const IniQuery& q : c.queries) {
            IniAnswer got = AskIni(ours, path, q);
            IniAnswer want{q.result, q.bytes};
            EXPECT_EQ(Describe(got), Describe(want))
                << c.name << ": [" << q.section << "] " << (q.key ? *q.key : "(key list)")
                << " size " << q.size;
        }
    }
}

TEST(PortableIniFile, KeepsUntouchedLinesAndReplacesInPlace) {
    TempDir dir;
    PortableIniFile ours;
    dir.WriteFile(
        "a.ini", "; maker's note\r\n[S]\r\n  a = 1 \r\nb=2\r\n\r\n[T]\r\n; keep me\r\nc=3\nlast=4");
    // Section and key are found whatever their letter case. The line is rewritten as a=9, so the
    // blanks around key and value go.
    ASSERT_TRUE(ours.WriteString("s", "A", "9", (dir / "a.ini").c_str()));
    ASSERT_TRUE(ours.WriteString("S", "new", "5", (dir / "a.ini").c_str()));
    // last=4 has no line end, so one must be added before the new key; the bare \n after c=3
    // stays.
    ASSERT_TRUE(ours.WriteString("T", "added", "6", (dir / "a.ini").c_str()));
    ASSERT_TRUE(ours.WriteString("U", "u", "7", (dir / "a.ini").c_str()));
    EXPECT_EQ(
        dir.ReadFile("a.ini"),
        "; maker's note\r\n[S]\r\na=9\r\nb=2\r\nnew=5\r\n\r\n[T]\r\n; keep me\r\nc=3\nlast=4\r\n"
        "added=6\r\n[U]\r\nu=7\r\n");
}

TEST(PortableIniFile, FailsWhenTheFolderIsMissing) {
    TempDir dir;
    PortableIniFile ours;
    EXPECT_FALSE(ours.WriteString("S", "k", "v", (dir / "no\\such\\dir\\x.ini").c_str()));
}

TEST(PortableIniFile, ZeroAndTinyBuffers) {
    TempDir dir;
    PortableIniFile ours;
    dir.WriteFile("t.ini", "[S]\r\nname=value\r\n");
    std::string path = dir / "t.ini";
    char one[2] = {'x', 'y'};
    // With size 0 not even the closing zero is written.
    EXPECT_EQ(ours.GetString("S", "name", "", one, 0, path.c_str()), 0u);
    EXPECT_EQ(one[0], 'x');
    EXPECT_EQ(ours.GetString("S", "name", "", one, 1, path.c_str()), 0u);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(ours.GetString("S", nullptr, "", one, 1, path.c_str()), 0u);
    EXPECT_EQ(one[0], '\0');
}
