// The destinations table: loading, resolving, writing back.
#include <gtest/gtest.h>

#include "errors/setup_exceptions.h"
#include "paths/disk_actions.h"
#include "profile/destination_map.h"
#include "test_support/temp_dir.h"

namespace {

// Runs `action` and gives the cause of the CInstallProfileException it throws, or -1.
template <typename Action>
int ProfileCause(Action action) {
    try {
        action();
    } catch (CException* e) {
        // Stays -2 for an exception of another type, so it cannot pass for a profile cause or for
        // the -1 that means nothing was thrown.
        int cause = -2;
        if (e->IsKindOf(RuntimeClassOf<CInstallProfileException>()))
            cause = static_cast<CInstallProfileException*>(e)->m_cause;
        // The exception is caught by pointer and must be released here, after the cause has been
        // copied out of it.
        e->Delete();
        return cause;
    }
    return -1;
}

// Keeps the map's iteration order, so a comparison with a vector checks the order of the table as
// well as its contents.
std::vector<int> Ids(const DestinationMap& map) {
    std::vector<int> ids;
    for (const auto& d : map)
        ids.push_back(d->GetId());
    return ids;
}

}  // namespace

TEST(DestinationMap, StartsWithTheBuiltIns) {
    DestinationMap map;
    EXPECT_EQ(Ids(map), (std::vector<int>{-2, -3, -4}));
    EXPECT_EQ(std::string(map.GetPath(-2)),
              disk::StartingFolder(PathKind::WindowsDirectory).Text());
    EXPECT_EQ(std::string(map.GetPath(-3)), disk::StartingFolder(PathKind::SystemDirectory).Text());
    EXPECT_EQ(std::string(map.GetPath(-4)), disk::StartingFolder(PathKind::TempDirectory).Text());
    EXPECT_FALSE(map.Lookup(-2)->HasParent());
    EXPECT_TRUE(map.Lookup(-2)->IsResolved());
}

// A profile without destination records gets the same cause whether the file is absent or the
// section is empty. The filled [groups] section shows that records elsewhere do not make up for
// it.
TEST(DestinationMap, MissingOrEmptySectionIsCause0) {
    TempDir dir;
    dir.WriteFile("empty.ini", "[destinations]\r\n[groups]\r\ng=a|b|1|1|1\r\n");
    DestinationMap map;
    EXPECT_EQ(ProfileCause([&] { map.Load(dir / "absent.ini"); }), 0);
    EXPECT_EQ(ProfileCause([&] { map.Load(dir / "empty.ini"); }), 0);
}

TEST(DestinationMap, LoadsRecordsInProfileOrder) {
    TempDir dir;
    dir.WriteFile("p.ini",
                  "[destinations]\r\n"
                  "5=BIN|3\r\n"
                  "0=\\APPS\\TOOL\r\n"
                  "3=TOOLS|0|\r\n"
                  "7=SYS|-3|D:\\FIXED\\\r\n"
                  "03=OTHER|-2\r\n"    // id 3 again: new values, first position
                  "-2=\\OWN|-1\r\n"    // overwrites the built-in
                  "x=letters|0\r\n");  // id 0 again
    DestinationMap map;
    map.Load(dir / "p.ini");
    // Seven records give four new ids. "03" reads as 3 and "x" as 0, so both replace the values of
    // an id already present, and -2 replaces a built-in; a replaced id keeps the position it first
    // had.
    EXPECT_EQ(Ids(map), (std::vector<int>{-2, -3, -4, 5, 0, 3, 7}));
    EXPECT_EQ(map.GetRelative(5), "BIN");
    EXPECT_EQ(map.Lookup(5)->GetParentId(), 3);
    EXPECT_EQ(map.GetRelative(0), "letters");
    // The last record makes destination 0 its own parent. Load accepts this, because parents are
    // followed when the table is resolved, not when it is read.
    EXPECT_EQ(map.Lookup(0)->GetParentId(), 0);
    EXPECT_EQ(map.GetRelative(3), "OTHER");
    EXPECT_EQ(map.Lookup(3)->GetParentId(), -2);
    // The third field is a ready path, available without resolving even though the record also
    // names parent -3.
    EXPECT_EQ(std::string(map.GetPath(7)), "D:\\FIXED\\");
    EXPECT_EQ(map.GetRelative(-2), "\\OWN");
    // The record for -2 has no third field, so the Windows directory set by the constructor is
    // replaced by an empty path.
    EXPECT_EQ(std::string(map.GetPath(-2)), "");
}

TEST(DestinationMap, MissingParentFieldMeansNoParent) {
    TempDir dir;
    dir.WriteFile("p.ini", "[destinations]\r\n0=\\MAIN\r\n1=\r\n");
    DestinationMap map;
    map.Load(dir / "p.ini");
    EXPECT_FALSE(map.Lookup(0)->HasParent());
    EXPECT_FALSE(map.Lookup(1)->HasParent());
    EXPECT_EQ(map.GetRelative(1), "");
}

// Both insertion orders must give the same paths. With the deepest first, 5 needs 3 and 3 needs 0,
// which come later in the table, so a single pass from front to back would not be enough.
TEST(DestinationMap, ResolvesAChainInAnyOrder) {
    for (bool deepestFirst : {true, false}) {
        DestinationMap map;
        if (deepestFirst) {
            map.SetRelative(5, "BIN", 3);
            map.SetRelative(3, "TOOLS", 0);
            map.SetRelative(0, "\\PROD", -1);
        } else {
            map.SetRelative(0, "\\PROD", -1);
            map.SetRelative(3, "TOOLS", 0);
            map.SetRelative(5, "BIN", 3);
        }
        // The backslashes around the name must not be doubled when it is joined to a parent path
        // that already ends in one.
        map.SetRelative(6, "\\FONTS\\", -2);
        // Destination 0 has no parent to derive a path from, so its directory has to be set before
        // ResolveAll can work out 3 and 5.
        map.SetPath(0, "C:\\PROD\\");
        map.ResolveAll();
        EXPECT_EQ(std::string(map.GetPath(3)), "C:\\PROD\\TOOLS\\");
        EXPECT_EQ(std::string(map.GetPath(5)), "C:\\PROD\\TOOLS\\BIN\\");
        EXPECT_EQ(std::string(map.GetPath(6)), std::string(map.GetPath(-2)) + "FONTS\\");
    }
}

TEST(DestinationMap, UnresolvableDestinationsAreCause1) {
    DestinationMap missingParent;
    missingParent.SetRelative(0, "\\P", -1);
    missingParent.SetPath(0, "C:\\P\\");
    // Parent 9 is not in the table.
    missingParent.SetRelative(4, "SUB", 9);
    EXPECT_EQ(ProfileCause([&] { missingParent.ResolveAll(); }), 1);
    EXPECT_FALSE(missingParent.Lookup(4)->IsResolved());

    std::string subject;
    try {
        // The failed call left destination 4 unresolved, so a second call fails the same way and
        // its subject can be read.
        missingParent.ResolveAll();
    } catch (CInstallProfileException* e) {
        subject = e->m_subject;
        e->Delete();
    }
    EXPECT_EQ(subject, "destination 4: SUB");

    // Each of the two waits for the other, so ResolveAll must notice that it makes no progress and
    // throw instead of looping.
    DestinationMap cycle;
    cycle.SetRelative(1, "A", 2);
    cycle.SetRelative(2, "B", 1);
    EXPECT_EQ(ProfileCause([&] { cycle.ResolveAll(); }), 1);

    // A child of destination 0 before destination 0 has a directory.
    DestinationMap unchosen;
    unchosen.SetRelative(0, "\\P", -1);
    unchosen.SetRelative(1, "SUB", 0);
    EXPECT_EQ(ProfileCause([&] { unchosen.ResolveAll(); }), 1);
}

TEST(DestinationMap, RelativeDirectoriesThatLeaveTheirParentAreRefused) {
    struct Case {
        std::string relative;
        bool refused;
    };
    const Case cases[] = {
        {"DATA", false},
        {"\\DATA\\SUB", false},
        {"DATA\\..DOTS\\X.", false},
        {".\\DATA", false},
        {"..\\..\\..\\WINDOWS", true},
        {"DATA\\..", true},
        {"A/../B", true},
        {"A\\...\\B", true},
        {"A\\.. \\B", true},
        {"C:\\WINDOWS", true},
        {"C:", true},
        {"\\\\SERVER\\SHARE", true},
        {"//SERVER/SHARE", true},
        // As long as the reader takes: it may have been cut.
        {std::string(252, 'L'), true},
        {std::string(5000, 'L'), true},
        {std::string(240, 'L'), false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative.substr(0, 40));
        dir.WriteFile("SETUP.INI", "[destinations]\r\n0=\\P|-1|\r\n1=" + c.relative + "|0|\r\n");
        DestinationMap map;
        std::string subject;
        int cause = -1;
        try {
            map.Load(InstallPath(dir / "SETUP.INI"));
        } catch (CException* e) {
            ASSERT_TRUE(e->IsKindOf(RuntimeClassOf<CInstallProfileException>()));
            cause = static_cast<CInstallProfileException*>(e)->m_cause;
            subject = static_cast<CInstallProfileException*>(e)->m_subject;
            e->Delete();
        }
        EXPECT_EQ(cause, c.refused ? 1 : -1);
        if (c.refused) {
            EXPECT_EQ(subject.rfind("destination 1: ", 0), 0u) << subject;
        }
        // The two overlong rows are harmless in form, so the predicate accepts them and Load
        // refuses them for their length. The 250 here separates them from the accepted row of 240.
        EXPECT_EQ(IsSafeRelativeDirectory(c.relative), !c.refused || c.relative.size() >= 250);
    }
}

TEST(DestinationMap, AResolvedDestinationIsNeverRecomputed) {
    DestinationMap map;
    map.SetRelative(0, "\\P", -1);
    map.SetRelative(1, "SUB", 0);
    map.SetRelative(2, "", -1);  // no parent, no path: counts as resolved and stays empty
    map.SetPath(0, "C:\\FIRST\\");
    map.ResolveAll();
    map.SetPath(0, "D:\\SECOND\\");
    map.ResolveAll();
    EXPECT_EQ(std::string(map.GetPath(0)), "D:\\SECOND\\");
    EXPECT_EQ(std::string(map.GetPath(1)), "C:\\FIRST\\SUB\\");
    EXPECT_EQ(std::string(map.GetPath(2)), "");
    EXPECT_TRUE(map.Lookup(2)->Resolve());
}

TEST(DestinationMap, UnknownIdsThrowInsteadOfAnswering) {
    DestinationMap map;
    EXPECT_EQ(map.Lookup(12), nullptr);
    EXPECT_EQ(ProfileCause([&] { map.GetPath(12); }), 1);
    // -1 is the parent value for "no parent", not an id in the table, so asking for it fails like
    // any unknown id.
    EXPECT_EQ(ProfileCause([&] { map.GetRelative(-1); }), 1);
}

TEST(DestinationMap, SavesProfileDestinationsOnlyInTableOrder) {
    TempDir dir;
    DestinationMap map;
    map.SetRelative(0, "\\APPS\\TOOL", -1);
    map.SetRelative(2, "SYSTEM", -2);
    map.SetPath(0, "C:\\APPS\\TOOL\\");
    map.ResolveAll();
    ASSERT_TRUE(map.Save(dir / "log.ini"));

    DestinationMap reread;
    reread.Load(dir / "log.ini");
    // The built-ins come from the new map's constructor and 0 and 2 from the file, which is why
    // the ids are complete although Save left the built-ins out.
    EXPECT_EQ(Ids(reread), (std::vector<int>{-2, -3, -4, 0, 2}));
    std::string windows = map.GetPath(-2);
    std::string expected = "[destinations]\r\n0=\\APPS\\TOOL|-1|C:\\APPS\\TOOL\\\r\n2=SYSTEM|-2|" +
                           windows + "SYSTEM\\\r\n";
    std::string file = dir.ReadFile("log.ini");
    // The platform's writer may end the file differently; compare the lines.
    EXPECT_NE(file.find("0=\\APPS\\TOOL|-1|C:\\APPS\\TOOL\\\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("2=SYSTEM|-2|" + windows + "SYSTEM\\"), std::string::npos) << file;
    // The search includes the equals sign because -2 rightly appears in the file as the parent
    // field of destination 2.
    EXPECT_EQ(file.find("-2="), std::string::npos);
    EXPECT_EQ(file.find("-3="), std::string::npos);
    EXPECT_EQ(file.find("-4="), std::string::npos);
#ifndef _WIN32
    EXPECT_EQ(file, expected);
#endif
    // No ResolveAll was called on this map, so the path must have come from the third field of the
    // saved record.
    EXPECT_EQ(std::string(reread.GetPath(2)), windows + "SYSTEM\\");
}
