// Damaged and hostile install profiles, loaded and resolved the way the setup's pages do it: every
// row is refused with its own cause, naming what is damaged, and none is read as something else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "errors/setup_exceptions.h"
#include "profile/destination_map.h"
#include "profile/file_group.h"
#include "profile/source_file_list.h"
#include "profile/target_map.h"
#include "test_support/temp_dir.h"

namespace {

// The four tables that one profile fills. The caller owns them, so a test can still inspect what
// was loaded after LoadAndResolve returns.
struct Tables {
    DestinationMap destinations;
    FileGroupMap groups;
    TargetMap targets;
    SourceFileList files;
};

// Page 114's reading, then the Select Directory page's resolving with `main` as destination 0.
void LoadAndResolve(const std::string& profile, const std::string& main, Tables& t) {
    // Every step may throw, and the first failure ends the run, so the order decides which cause a
    // profile with several faults reports. A profile without destinations is refused before its
    // groups are looked at.
    t.destinations.Load(profile);
    t.groups.Load(profile);
    RequireGroups(t.groups);
    t.targets.Load(profile);
    // Takes the groups loaded above, because the file records stand in sections named after them,
    // such as [Program].
    t.files.Load(profile, t.groups);
    // Must come before ResolveAll: destination 0 has no parent and an empty path in these
    // profiles, and its children are built on the path set here.
    t.destinations.SetPath(0, main);
    t.destinations.ResolveAll();
    // Measures finished paths, so it has to follow ResolveAll; a short relative name can still end
    // up too deep below a long main directory.
    t.destinations.RequirePathsFit();
}

// What a failure was: "ok", "profile N: SUBJECT" or "file N: NAME".
std::string Outcome(const std::function<void()>& action) {
    // The word in front keeps the two kinds of cause apart, since their numbers overlap: "profile
    // 3" is a profile without groups, "file 3" a folder that is too long.
    try {
        action();
    } catch (CException* e) {
        std::string what = "other";
        if (e->IsKindOf(RuntimeClassOf<CInstallProfileException>())) {
            auto* p = static_cast<CInstallProfileException*>(e);
            what = "profile " + std::to_string(p->m_cause) + ": " + p->m_subject;
        } else if (e->IsKindOf(RuntimeClassOf<CFileException>())) {
            auto* f = static_cast<CFileException*>(e);
            what = "file " + std::to_string(f->m_cause) + ": " + f->m_strFileName;
        }
        // The text was copied into `what` first, because the subject and file name belong to the
        // exception and go away with it.
        e->Delete();
        return what;
    }
    return "ok";
}

// Sound sections that the rows combine with one damaged part, so that a refusal can be traced to
// that part. Destination 1 lies below destination 0, which gets its path from the row's `main`.
const char kDestinations[] = "[destinations]\r\n0=\\PROD|-1|\r\n1=DATA|0|\r\n";
const char kGroups[] = "[groups]\r\nProgram=Program files|The program|1|1|1\r\n";
// Error texts count fields from 0: field 0 is the size, 2 the member count, 3 the diskette and 4
// the destination. A.AR1 therefore has 100 bytes and 2 members and goes to destination 0, while
// B.TXT goes to destination 1.
const char kFiles[] = "[Program]\r\nA.AR1=100|1|2|1|0|\r\nB.TXT=10|0|1|1|1|\r\n";

// Returns a std::string so that a row can join it to literals with +, which two bare literals do
// not allow.
std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

}  // namespace

TEST(HostileProfiles, AreRefusedNamingWhatIsDamaged) {
    const std::string sound = std::string(kDestinations) + kGroups + kFiles;
    // 3 + 242 + 1 characters. Destination 1 adds "DATA\" and reaches 251. The expected text for
    // this row ends with the main path, so it matches whether destination 0 or the folder below it
    // is named.
    const std::string longMain = "C:\\" + Repeat('D', 242) + "\\";  // 246 characters
    struct Case {
        const char* name;
        std::string profile;
        std::string main;
        std::string expected;  // the beginning of Outcome's text
    };
    // Cut to 16 bits, the wide ids would hit real destinations: 65536 and 2147483648 become 0, the
    // main directory, 2147483646 becomes -2, the Windows directory, and parent 65535 becomes -1,
    // no parent. The rows for bad parents have no [Program] section and still reach the resolving
    // step, so a group without file records is not an error in itself.
    const Case cases[] = {
        {"sound", sound, "C:\\PROD\\", "ok"},
        // A parent that is missing or part of a cycle cannot be resolved.
        {"missing parent", "[destinations]\r\n0=\\PROD|-1|\r\n1=DATA|7|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 1: destination 1: DATA"},
        {"self parent", "[destinations]\r\n0=\\PROD|-1|\r\n1=DATA|1|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 1: destination 1: DATA"},
        {"cycle",
         "[destinations]\r\n0=\\PROD|-1|\r\n1=DATA|2|\r\n2=HELP|1|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 1: destination 1: DATA"},
        // Folders whose files would not fit, or whose log record the removal could not read.
        {"246-character destination", sound, longMain, "file 3: " + longMain},
        {"deep below a long main",
         "[destinations]\r\n0=\\P|-1|\r\n1=" + Repeat('S', 30) + "|0|\r\n" + kGroups,
         "C:\\" + Repeat('M', 220) + "\\",
         "file 3: C:\\" + Repeat('M', 220) + "\\" + Repeat('S', 30)},
        // Destination ids are 16-bit: a wider key or parent would wrap into another destination.
        {"key 65536",
         "[destinations]\r\n0=\\PROD|-1|\r\n65536=\\OUT|-1|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 4: destination 65536"},
        {"key 2147483646",
         "[destinations]\r\n0=\\PROD|-1|\r\n2147483646=\\OUT|-1|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 4: destination 2147483646"},
        {"key 2147483648",
         "[destinations]\r\n0=\\PROD|-1|\r\n2147483648=\\DATA|-1|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 4: destination 2147483648"},
        {"parent 65535",
         "[destinations]\r\n0=\\PROD|-1|\r\n1=DATA|65535|\r\n" + std::string(kGroups), "C:\\PROD\\",
         "profile 4: destination 1: field 1 65535"},
        // Sizes and member counts never wrap: 2^32 - 1 would read as -1, 2^31 as negative.
        {"size 4294967295",
         std::string(kDestinations) + kGroups + "[Program]\r\nA.AR1=4294967295|1|2|1|0|\r\n",
         "C:\\PROD\\", "profile 4: [Program] A.AR1: field 0 4294967295"},
        {"size -1", std::string(kDestinations) + kGroups + "[Program]\r\nA.AR1=-1|1|2|1|0|\r\n",
         "C:\\PROD\\", "profile 4: [Program] A.AR1: field 0 -1"},
        {"size 2^31",
         std::string(kDestinations) + kGroups + "[Program]\r\nA.AR1=2147483648|1|2|1|0|\r\n",
         "C:\\PROD\\", "profile 4: [Program] A.AR1: field 0 2147483648"},
        {"members 4294967295",
         std::string(kDestinations) + kGroups + "[Program]\r\nA.AR1=100|1|4294967295|1|0|\r\n",
         "C:\\PROD\\", "profile 4: [Program] A.AR1: field 2 4294967295"},
        {"members -1",
         std::string(kDestinations) + kGroups + "[Program]\r\nA.AR1=100|1|-1|1|0|\r\n",
         "C:\\PROD\\", "profile 4: [Program] A.AR1: field 2 -1"},
        {"members 2^31",
         std::string(kDestinations) + kGroups + "[Program]\r\nA.AR1=100|1|2147483648|1|0|\r\n",
         "C:\\PROD\\", "profile 4: [Program] A.AR1: field 2 2147483648"},
        {"file destination 65536",
         std::string(kDestinations) + kGroups + "[Program]\r\nB.TXT=10|0|1|1|65536|\r\n",
         "C:\\PROD\\", "profile 4: [Program] B.TXT: field 4 65536"},
        {"diskette 65537",
         std::string(kDestinations) + kGroups + "[Program]\r\nB.TXT=10|0|1|65537|0|\r\n",
         "C:\\PROD\\", "profile 4: [Program] B.TXT: field 3 65537"},
        {"hot key 65536", sound + "[targets]\r\nB.TXT=0|65536|0|B|||\r\n", "C:\\PROD\\",
         "profile 4: [targets] B.TXT: field 1 65536"},
        // Groups: none at all, one whose record was cut, one whose name holds binary bytes.
        {"no groups section", std::string(kDestinations) + kFiles, "C:\\PROD\\",
         "profile 3: [groups]"},
        {"empty groups section", std::string(kDestinations) + "[groups]\r\n" + kFiles, "C:\\PROD\\",
         "profile 3: [groups]"},
        {"group value of 64 KiB",
         std::string(kDestinations) + "[groups]\r\nProgram=" + Repeat('x', 65536) + "|1|1|1\r\n" +
             kFiles,
         "C:\\PROD\\", "profile 6: [groups] Program"},
        {"group name with binary bytes",
         std::string(kDestinations) + "[groups]\r\nPro\x01gr\x7f" + "am=a|b|1|1|1\r\n",
         "C:\\PROD\\", "profile 5: [groups] Pro\x01gr\x7f" + std::string("am")},
        {"group flag 4294967296",
         std::string(kDestinations) + "[groups]\r\nProgram=a|b|1|4294967296|1\r\n" + kFiles,
         "C:\\PROD\\", "profile 4: [groups] Program: field 3 4294967296"},
        {"source record of 300 characters",
         std::string(kDestinations) + kGroups + "[Program]\r\nB.TXT=10|0|1|1|0|" +
             Repeat('t', 300) + "\r\n",
         "C:\\PROD\\", "profile 6: [Program] B.TXT"},
        // Item titles become file names of the shell: no separators, no "..", no devices, and
        // no more than 64 characters (a title of 5,000 is cut by the reader and still too long).
        {"title of 5,000 characters",
         sound + "[targets]\r\nB.TXT=0|-1|0|" + Repeat('T', 5000) + "||\r\n", "C:\\PROD\\",
         "profile 5: [targets] B.TXT: TTTT"},
        {"title of 65 characters",
         sound + "[targets]\r\nB.TXT=0|-1|0|" + Repeat('T', 65) + "||\r\n", "C:\\PROD\\",
         "profile 5: [targets] B.TXT: TTTT"},
        {"title of 64 characters",
         sound + "[targets]\r\nB.TXT=0|-1|0|" + Repeat('T', 64) + "||\r\n", "C:\\PROD\\", "ok"},
        {"climbing title", sound + "[targets]\r\nB.TXT=0|-1|0|..\\..\\OUTSIDE||\r\n", "C:\\PROD\\",
         "profile 5: [targets] B.TXT: ..\\..\\OUTSIDE"},
        {"title of dots", sound + "[targets]\r\nB.TXT=0|-1|0|. .||\r\n", "C:\\PROD\\",
         "profile 5: [targets] B.TXT: . ."},
        {"device title", sound + "[targets]\r\nB.TXT=0|-1|0|con.txt||\r\n", "C:\\PROD\\",
         "profile 5: [targets] B.TXT: con.txt"},
        {"title with a slash", sound + "[targets]\r\nB.TXT=0|-1|0|a/b||\r\n", "C:\\PROD\\",
         "profile 5: [targets] B.TXT: a/b"},
        {"title with a colon", sound + "[targets]\r\nB.TXT=0|-1|0|C:x||\r\n", "C:\\PROD\\",
         "profile 5: [targets] B.TXT: C:x"},
        // The first round's cases.
        {"climbing",
         "[destinations]\r\n0=\\PROD|-1|\r\n1=..\\..\\WINDOWS|0|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 1: destination 1: ..\\..\\WINDOWS"},
        {"drive", "[destinations]\r\n0=\\PROD|-1|\r\n1=C:\\WINDOWS|0|\r\n" + std::string(kGroups),
         "C:\\PROD\\", "profile 1: destination 1: C:\\WINDOWS"},
        {"long destination",
         "[destinations]\r\n0=\\PROD|-1|\r\n1=" + Repeat('L', 5000) + "|0|\r\n" + kGroups,
         "C:\\PROD\\", "profile 1: destination 1: LLLL"},
        {"empty key",
         std::string(kDestinations) + kGroups +
             "[Program]\r\n=stray|0|1|1|0|\r\nB.TXT=10|0|1|1|0|\r\n",
         "C:\\PROD\\", "profile 2: [Program]"},
        {"no destinations", std::string(kGroups) + kFiles, "C:\\PROD\\", "profile 0: "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.WriteFile("setup.ini", c.profile);
        // Fresh tables for every row, because Load adds to what a map already holds and a refused
        // profile may leave its tables partly filled.
        Tables tables;
        std::string got = Outcome([&] { LoadAndResolve(dir / "setup.ini", c.main, tables); });
        // Compares just the beginning, so a row may leave the rest of the subject open, as
        // "profile 0: " does, or give the first letters of a very long name. The row's name is
        // printed instead of its profile, which can exceed 64 KiB.
        EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << c.name;
    }
}

TEST(HostileProfiles, TheLimitsThemselvesAreAccepted) {
    // Destination 0 as long as a file name of 12 characters allows, with a log record that fits.
    const std::string main = "C:\\" + std::string(243, 'D') + "\\";  // 247 characters
    TempDir dir;
    // Every number sits at the edge of its range: 2147483647 for the size, 32767 or -32768 for the
    // 16-bit fields. Destination 32767 is not in the table, yet the outcome is "ok", so loading
    // does not check that a file's destination exists.
    dir.WriteFile("setup.ini",
                  "[destinations]\r\n0=|-1|\r\n[groups]\r\nProgram=a|b|1|1|1\r\n"
                  "[Program]\r\nA.AR1=2147483647|32767|32767|-32768|32767|\r\n");
    Tables tables;
    EXPECT_EQ(Outcome([&] { LoadAndResolve(dir / "setup.ini", main, tables); }), "ok");
    // The iterator yields a pointer to the file, hence the two stars. The reference is valid as
    // long as `tables` lives.
    const SourceFile& file = **tables.files.begin();
    EXPECT_EQ(file.size, 2147483647);
    EXPECT_EQ(file.memberCount, 32767);
    // The sign of the diskette field is a flag: -32768 is stored as diskette 32768 with
    // `continues` set. The positive number no longer fits a signed 16-bit type, so the member has
    // to be wider than the field it was read from.
    EXPECT_EQ(file.disketteNumber, 32768);
    EXPECT_TRUE(file.continues);
    // One character more and the folder is refused.
    DestinationMap longer;
    // 3 + 244 + 1 is 248. The path is set directly and no profile is loaded, so the refusal can
    // come from RequirePathsFit alone.
    longer.SetPath(0, "C:\\" + std::string(244, 'D') + "\\");
    // Seven characters cover the kind and the cause, leaving out the long path that follows.
    EXPECT_EQ(Outcome([&] { longer.RequirePathsFit(); }).substr(0, 7), "file 3:");
}

TEST(HostileProfiles, ProgramGroupNamesAreCheckedLikeTitles) {
    // An empty name is accepted. "Aux Tools" passes because a device name counts when it is the
    // whole name before the dot, not when it is one word of several.
    for (const char* usable : {"", "Morvek Quillon", "Tandril 1.0", "Aux Tools", "a.b"})
        EXPECT_TRUE(IsUsableItemName(usable)) << usable;
    // An extension does not hide a device, so "com1.grp" is refused like "NUL". Names made of
    // dots, separators, a colon and control characters such as the tab are refused too.
    for (const char* refused : {"..\\..\\..\\OUTSIDE", "..", "...", "Tools\\Sub", "x/y",
                                "D:", "NUL", "com1.grp", "tab\there"})
        EXPECT_FALSE(IsUsableItemName(refused)) << refused;
    // The limit is inclusive: a name of exactly kMaxItemNameLength characters passes and one more
    // is refused, as with the titles of 64 and 65 characters in the table above.
    EXPECT_TRUE(IsUsableItemName(std::string(kMaxItemNameLength, 'g')));
    EXPECT_FALSE(IsUsableItemName(std::string(kMaxItemNameLength + 1, 'g')));
}
