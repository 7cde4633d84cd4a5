// Our INI reader and writer held against the platform's private-profile functions: the same files,
// the same writes, the same questions, the same answers. Files written by either are read by the
// other too, since the maker's tool writes profiles with ours and the setup reads them with the
// platform's.
#include <gtest/gtest.h>

#include <windows.h>

#include "profile/ini_file.h"
#include "test_support/temp_dir.h"
#include "unit/profile/ini_cases.h"

namespace {

std::string Where(const IniCase& c, const IniQuery& q) {
    return c.name + ": [" + q.section + "] " + (q.key ? *q.key : std::string("(key list)")) +
           " size " + std::to_string(q.size);
}

}  // namespace

TEST(IniConformance, PlatformAndOursGiveTheSameAnswers) {
    TempDir dir;
    PlatformIniFile platform;
    PortableIniFile ours;
    int n = 0;
    for (const IniCase& c : IniCases()) {
        std::string platformFile = dir / ("platform" + std::to_string(n) + ".ini");
        std::string ourFile = dir / ("ours" + std::to_string(n) + ".ini");
        ++n;
        ASSERT_TRUE(PrepareIniCase(platform, c, platformFile)) << c.name;
        ASSERT_TRUE(PrepareIniCase(ours, c, ourFile)) << c.name;
        for (const IniQuery& q : c.queries) {
            std::string want = Describe(IniAnswer{q.result, q.bytes});
            EXPECT_EQ(Describe(AskIni(platform, platformFile, q)), want)
                << "platform, " << Where(c, q);
            EXPECT_EQ(Describe(AskIni(ours, ourFile, q)), want) << "ours, " << Where(c, q);
            // Each reads what the other wrote.
            EXPECT_EQ(Describe(AskIni(platform, ourFile, q)), want)
                << "platform on our file, " << Where(c, q);
            EXPECT_EQ(Describe(AskIni(ours, platformFile, q)), want)
                << "ours on the platform's file, " << Where(c, q);
        }
    }
}

TEST(IniConformance, DefaultIsThePlatform) {
    EXPECT_NE(dynamic_cast<PlatformIniFile*>(&DefaultIniFile()), nullptr);
}
