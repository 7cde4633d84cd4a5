// The text side of InstallPath: splitting, composing and editing, without the file system.
#include "paths/disk_actions.h"
#include "paths/install_path.h"

#include <gtest/gtest.h>

#include <functional>

#include "os/os.h"

namespace {

// One path with the parts Split should give. The drive comes without its colon, the extension
// without its dot, and the directory without a closing separator unless it is the root itself.
struct SplitCase {
    const char* text;
    const char* drive;
    const char* directory;
    const char* baseName;
    const char* extension;
    bool roundTrip;  // MakePath of the parts gives the text back
};

TEST(InstallPathTest, SplitAndMakePath) {
    // The last dot of the file name starts the extension, so "X.Y.Z" gives X.Y and Z, while the
    // dot in APPS.OLD belongs to the directory and is ignored. "C:\\" keeps "\\" as its directory,
    // which tells the root from "A:SETUP.INI", where no directory is given. "FILE." cannot be
    // restored: its dot is in none of the parts.
    const SplitCase cases[] = {
        {"C:\\APPS\\TOOL\\README.TXT", "C", "\\APPS\\TOOL", "README", "TXT", true},
        {"C:\\APPS\\TOOL\\", "C", "\\APPS\\TOOL", "", "", true},
        {"A:SETUP.INI", "A", "", "SETUP", "INI", true},
        {"C:\\", "C", "\\", "", "", true},
        {"C:\\APPS.OLD\\TOOL", "C", "\\APPS.OLD", "TOOL", "", true},
        {"C:\\A\\X.Y.Z", "C", "\\A", "X.Y", "Z", true},
        {"README", "", "", "README", "", true},
        {"\\\\SERVER\\SHARE\\F.TXT", "", "\\\\SERVER\\SHARE", "F", "TXT", true},
        {"C:\\A\\.hidden", "C", "\\A", "", "hidden", true},
        {"", "", "", "", "", true},
        {"FILE.", "", "", "FILE", "", false},
        // Either separator splits; the directory comes back with '\' only.
        {"C:/APPS/TOOL/README.TXT", "C", "\\APPS\\TOOL", "README", "TXT", false},
        {"C:\\APPS/TOOL\\X.TXT", "C", "\\APPS\\TOOL", "X", "TXT", false},
        {"C:/", "C", "\\", "", "", false},
    };
    for (const SplitCase& c : cases) {
        InstallPath path(c.text);
        // The outs start as "?", so a part that Split fails to write shows up even where nothing
        // is expected in it.
        std::string drive = "?", directory = "?", baseName = "?", extension = "?";
        path.Split(&drive, &directory, &baseName, &extension);
        EXPECT_EQ(drive, c.drive) << c.text;
        EXPECT_EQ(directory, c.directory) << c.text;
        EXPECT_EQ(baseName, c.baseName) << c.text;
        EXPECT_EQ(extension, c.extension) << c.text;
        if (c.roundTrip) {
            InstallPath composed;
            EXPECT_TRUE(composed.MakePath(drive.c_str(), directory.c_str(), baseName.c_str(),
                                          extension.c_str()));
            EXPECT_EQ(composed.Text(), c.text);
        }
    }
    // Any of the outs may be left out.
    std::string extension;
    // Callers pass null for the parts they do not want.
    InstallPath("A:\\SETUP.INI").Split(nullptr, nullptr, nullptr, &extension);
    EXPECT_EQ(extension, "INI");
}

TEST(InstallPathTest, MakePathRules) {
    struct Case {
        const char *drive, *directory, *baseName, *extension, *expected;
    };
    // The drive's colon and the extension's dot may be given or left off, and a separator is added
    // after the directory only when it lacks one. Slashes are kept as given, so "/APPS/" yields
    // "D:/APPS/TOOL"; this is unlike Split, which turns them round. A null part is simply left
    // out.
    const Case cases[] = {
        {"C:", "\\APPS", "TOOL", ".EXE", "C:\\APPS\\TOOL.EXE"},
        {"C", "\\APPS\\", "TOOL", "EXE", "C:\\APPS\\TOOL.EXE"},
        {"D", "/APPS/", "TOOL", nullptr, "D:/APPS/TOOL"},
        {nullptr, nullptr, "TOOL", "EXE", "TOOL.EXE"},
        {"", "", "", "", ""},
        {"C", nullptr, nullptr, nullptr, "C:"},
    };
    for (const Case& c : cases) {
        // The old text must be gone afterwards: MakePath replaces the whole path and merges
        // nothing into it.
        InstallPath path("OLD");
        EXPECT_TRUE(path.MakePath(c.drive, c.directory, c.baseName, c.extension));
        EXPECT_EQ(path.Text(), c.expected);
    }
}

TEST(InstallPathTest, PartQueries) {
    struct Case {
        const char *text, *directory, *dirPart, *fileName, *drive;
    };
    // GetDirectory has no closing separator except at the root: "C:\\" stays whole, because "C:"
    // alone means the current folder of that drive. "A:SETUP.INI" names no folder and therefore
    // gives just "A:".
    const Case cases[] = {
        {"C:\\APPS\\TOOL\\README.TXT", "C:\\APPS\\TOOL", "\\APPS\\TOOL", "README.TXT", "C"},
        {"C:\\", "C:\\", "\\", "", "C"},
        {"C:\\APPS\\", "C:\\APPS", "\\APPS", "", "C"},
        {"A:SETUP.INI", "A:", "", "SETUP.INI", "A"},
        {"\\\\SERVER\\SHARE\\F.TXT", "", "\\\\SERVER\\SHARE", "F.TXT", ""},
        {"\\APPS\\TOOL", "", "\\APPS", "TOOL", ""},
    };
    for (const Case& c : cases) {
        InstallPath path(c.text);
        EXPECT_EQ(path.GetDirectory(), c.directory) << c.text;
        EXPECT_EQ(path.GetDirectoryWithoutDrive(), c.dirPart) << c.text;
        EXPECT_EQ(path.GetFileName(), c.fileName) << c.text;
        EXPECT_EQ(path.GetDrive(), c.drive) << c.text;
        // The overload with an out-string must replace what is there, and "?" would remain visible
        // if it appended or did nothing.
        std::string out = "?";
        path.GetDirectory(&out);
        EXPECT_EQ(out, c.directory);
    }
}

// One edit on a path built from start. The callable hands back the edit's own result, so that
// success and the new text are checked together; what names the row when a check fails.
struct EditCase {
    const char* what;
    const char* start;
    std::function<bool(InstallPath&)> edit;
    const char* expected;
};

TEST(InstallPathTest, EditingOperations) {
    // An edit changes its own part and keeps the others: appending "A/B" to "C:\\APPS\\F.TXT"
    // gives "C:\\APPS\\A\\B\\F.TXT". Separators and dots at the ends of an argument are optional
    // and never doubled. SetFileName uses only the last part of its argument, so "..\\UP\\X.TXT"
    // cannot lead out of the folder. Slashes elsewhere in the path are turned round too, as the
    // "mixed separators" row shows.
    const EditCase cases[] = {
        {"SetExtension ini", "A:\\SETUP.EXE", [](InstallPath& p) { return p.SetExtension("ini"); },
         "A:\\SETUP.ini"},
        {"SetExtension .ini", "A:\\SETUP.EXE",
         [](InstallPath& p) { return p.SetExtension(".ini"); }, "A:\\SETUP.ini"},
        {"SetExtension empty", "A:\\SETUP.EXE", [](InstallPath& p) { return p.SetExtension(""); },
         "A:\\SETUP"},
        {"SetDirectory on empty", "", [](InstallPath& p) { return p.SetDirectory("C:\\WINDOWS"); },
         "C:\\WINDOWS\\"},
        {"SetDirectory on file", "X:\\OLD\\LOG.TXT",
         [](InstallPath& p) { return p.SetDirectory("C:\\WINDOWS"); }, "C:\\WINDOWS\\LOG.TXT"},
        {"SetDirectory with backslash", "X:\\OLD\\LOG.TXT",
         [](InstallPath& p) { return p.SetDirectory("C:\\WINDOWS\\"); }, "C:\\WINDOWS\\LOG.TXT"},
        {"SetDirectory with slashes", "X:\\OLD\\LOG.TXT",
         [](InstallPath& p) { return p.SetDirectory("C:/WINDOWS/"); }, "C:\\WINDOWS\\LOG.TXT"},
        {"SetDirectory drive only", "X:\\OLD\\LOG.TXT",
         [](InstallPath& p) { return p.SetDirectory("C:"); }, "C:\\LOG.TXT"},
        {"SetDirectoryWithoutDrive", "C:\\OLD\\F.TXT",
         [](InstallPath& p) { return p.SetDirectoryWithoutDrive("APPS\\T"); },
         "C:\\APPS\\T\\F.TXT"},
        {"SetDirectoryWithoutDrive empty", "C:\\OLD\\F.TXT",
         [](InstallPath& p) { return p.SetDirectoryWithoutDrive(""); }, "C:\\F.TXT"},
        {"SetDrive", "C:\\A\\B.TXT", [](InstallPath& p) { return p.SetDrive('D'); },
         "D:\\A\\B.TXT"},
        {"SetDrive without drive", "\\A\\B.TXT", [](InstallPath& p) { return p.SetDrive('D'); },
         "D:\\A\\B.TXT"},
        {"SetBaseName", "C:\\A\\B.TXT", [](InstallPath& p) { return p.SetBaseName("NEW"); },
         "C:\\A\\NEW.TXT"},
        {"SetFileName empty", "C:\\A\\B.TXT", [](InstallPath& p) { return p.SetFileName(""); },
         "C:\\A\\"},
        {"SetFileName", "C:\\A\\B.TXT", [](InstallPath& p) { return p.SetFileName("X.DLL"); },
         "C:\\A\\X.DLL"},
        {"SetFileName no extension", "C:\\A\\B.TXT",
         [](InstallPath& p) { return p.SetFileName("README"); }, "C:\\A\\README"},
        {"SetFileName pattern", "C:\\A\\", [](InstallPath& p) { return p.SetFileName("*.*"); },
         "C:\\A\\*.*"},
        {"SetFileName keeps only the name", "C:\\A\\",
         [](InstallPath& p) { return p.SetFileName("..\\UP\\X.TXT"); }, "C:\\A\\X.TXT"},
        {"AppendDirectory", "C:\\APPS\\", [](InstallPath& p) { return p.AppendDirectory("SUB"); },
         "C:\\APPS\\SUB\\"},
        {"AppendDirectory leading", "C:\\APPS\\",
         [](InstallPath& p) { return p.AppendDirectory("\\SUB"); }, "C:\\APPS\\SUB\\"},
        {"AppendDirectory trailing", "C:\\APPS\\",
         [](InstallPath& p) { return p.AppendDirectory("SUB\\"); }, "C:\\APPS\\SUB\\"},
        {"AppendDirectory two levels", "C:\\APPS\\F.TXT",
         [](InstallPath& p) { return p.AppendDirectory("A/B"); }, "C:\\APPS\\A\\B\\F.TXT"},
        {"AppendDirectory to root", "C:\\", [](InstallPath& p) { return p.AppendDirectory("SUB"); },
         "C:\\SUB\\"},
        {"AppendDirectory empty", "C:\\APPS\\",
         [](InstallPath& p) { return p.AppendDirectory(""); }, "C:\\APPS\\"},
        {"SetToRootDirectory", "C:\\A\\B\\F.TXT",
         [](InstallPath& p) { return p.SetToRootDirectory(); }, "C:\\"},
        {"mixed separators", "C:/A\\B/C.TXT", [](InstallPath& p) { return p.SetExtension("ini"); },
         "C:\\A\\B\\C.ini"},
    };
    for (const EditCase& c : cases) {
        InstallPath path(c.start);
        // Each of these edits has to succeed; refusals are covered by OverLongResultsAreRefused.
        EXPECT_TRUE(c.edit(path)) << c.what;
        EXPECT_EQ(path.Text(), c.expected) << c.what;
    }
}

TEST(InstallPathTest, PopDirectory) {
    struct Case {
        const char *start, *expected, *removed;
    };
    // The last folder is taken out while drive and file name stay, so README.TXT moves up from
    // TOOL to APPS. At the root the call still returns true and reports "\\", but the path does
    // not change.
    const Case cases[] = {
        {"C:\\APPS\\TOOL\\README.TXT", "C:\\APPS\\README.TXT", "TOOL"},
        {"C:\\APPS\\", "C:\\", "APPS"},
        {"C:\\", "C:\\", "\\"},
        {"C:\\A\\B\\C\\", "C:\\A\\B\\", "C"},
    };
    for (const Case& c : cases) {
        InstallPath path(c.start);
        std::string removed;
        EXPECT_TRUE(path.PopDirectory(&removed));
        EXPECT_EQ(path.Text(), c.expected) << c.start;
        EXPECT_EQ(removed, c.removed) << c.start;
    }
    // Nothing to take away: path and out-string stay as they were.
    InstallPath bare("A:SETUP.INI");
    std::string removed = "kept";
    bare.PopDirectory(&removed);
    EXPECT_EQ(bare.Text(), "A:SETUP.INI");
    EXPECT_EQ(removed, "kept");
    InstallPath noOut("C:\\APPS\\TOOL\\");
    // The out-string is optional.
    noOut.PopDirectory();
    EXPECT_EQ(noOut.Text(), "C:\\APPS\\");
}

TEST(InstallPathTest, ConstructionAndAssignment) {
    EXPECT_EQ(InstallPath().Text(), "");
    // The cast picks the const char* constructor, which has to accept null.
    EXPECT_EQ(InstallPath(static_cast<const char*>(nullptr)).Text(), "");
    InstallPath original("C:\\A\\B.TXT");
    InstallPath copy(original);
    EXPECT_EQ(copy.Text(), "C:\\A\\B.TXT");
    copy = "D:\\X";
    // The copy holds its own text, so assigning to it leaves the original alone.
    EXPECT_EQ(original.Text(), "C:\\A\\B.TXT");
    // Assigning through a reference is still self-assignment. The text must survive it, which
    // would fail if the old text were cleared before the new one was read.
    InstallPath& self = copy;
    copy = self;
    EXPECT_EQ(copy.Text(), "D:\\X");
    // The path converts to a C string without a call. The pointer is used before Empty changes the
    // path it came from.
    const char* text = copy;
    EXPECT_STREQ(text, "D:\\X");
    copy.Empty();
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(disk::StartingFolder(static_cast<PathKind>(9)).Text(), "");
}

// Folder overrides belong to the whole process, not to one test. TearDown runs even after a fatal
// assertion, so a test that stops halfway does not leave its folders to the next one.
class FolderOverrideTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (char which : {'W', 'S', 'T', 'M'})
            os::SetFolder(which, "");
    }
};

TEST_F(FolderOverrideTest, StartingPointsGiveDirectoryForm) {
    // W and S are set without a closing separator and T with one; all must come back with exactly
    // one. M names a file, and ModuleDirectory drops that name: "A:\\DISK\\SETUP.EXE" gives
    // "A:\\DISK\\".
    os::SetFolder('W', "C:\\WIN");
    os::SetFolder('S', "C:\\WIN\\SYSTEM");
    os::SetFolder('T', "D:\\TMP\\");
    os::SetFolder('M', "A:\\DISK\\SETUP.EXE");
    EXPECT_EQ(disk::StartingFolder(PathKind::WindowsDirectory).Text(), "C:\\WIN\\");
    EXPECT_EQ(disk::StartingFolder(PathKind::SystemDirectory).Text(), "C:\\WIN\\SYSTEM\\");
    EXPECT_EQ(disk::StartingFolder(PathKind::TempDirectory).Text(), "D:\\TMP\\");
    EXPECT_EQ(disk::StartingFolder(PathKind::ModuleDirectory).Text(), "A:\\DISK\\");
    InstallPath module("OLD");
    // In contrast to ModuleDirectory, this keeps the file name.
    EXPECT_TRUE(disk::SetToModuleFile(module));
    EXPECT_EQ(module.Text(), "A:\\DISK\\SETUP.EXE");

    // A folder too long for a path is refused and leaves the path empty.
    os::SetFolder('W', "C:\\" + std::string(300, 'W'));
    InstallPath windows("OLD");
    EXPECT_FALSE(disk::SetToWindowsDirectory(windows));
    // The path had a text before the call, so the refusal really clears it. Refused edits behave
    // differently and keep the old text, as OverLongResultsAreRefused shows.
    EXPECT_EQ(windows.Text(), "");
}

TEST(InstallPathTest, OverLongResultsAreRefused) {
    // 3 + 240 + 1 + 8 + 4 = 256 characters.
    const std::string start = "C:\\" + std::string(240, 'D') + "\\FILENAME.TXT";
    // The sums below start from exactly 256 characters, so the test stops if that is wrong.
    ASSERT_EQ(start.size(), 256u);
    InstallPath path(start);
    // Each call would go past 259 characters. The new base name has 14 letters for 8, giving 262;
    // the extension has 8 for 3, giving 261; "SUB" and its separator add 4, giving 260, just one
    // too many. The 251-character directory makes 2 + 251 + 1 + 12 = 266.
    EXPECT_FALSE(path.SetBaseName("MUCHLONGERNAME"));
    EXPECT_FALSE(path.SetExtension("LONGEXT1"));
    EXPECT_FALSE(path.AppendDirectory("SUB"));
    EXPECT_FALSE(path.SetDirectoryWithoutDrive("\\" + std::string(250, 'E')));
    EXPECT_FALSE(path.MakePath("C", std::string(256, 'F').c_str(), "X", "Y"));
    // After five refusals the text is still the first one, so a result is checked before it
    // replaces the path.
    EXPECT_EQ(path.Text(), start);
    // Up to 259 characters fit.
    EXPECT_TRUE(path.SetBaseName("FILENAME123"));
    // Three letters more than FILENAME: 256 + 3 = 259, the longest text accepted. The next call
    // asks for a fourth and is refused.
    EXPECT_EQ(path.Text().size(), 259u);
    EXPECT_FALSE(path.SetBaseName("FILENAME1234"));
    EXPECT_EQ(path.Text().size(), 259u);

    // A directory part longer than 255 characters comes back whole, so editing keeps the path.
    const std::string longDir = "\\" + std::string(200, 'A') + "\\" + std::string(54, 'B') + "\\";
    // longDir has 1 + 200 + 1 + 54 + 1 = 257 characters, and "C:" brings the path to the limit of
    // 259.
    InstallPath deep("C:" + longDir);
    ASSERT_EQ(deep.Text().size(), 259u);
    // The closing separator is not counted, so 256 of the 257 come back.
    EXPECT_EQ(deep.GetDirectoryWithoutDrive().size(), 256u);
    // Changing the drive swaps one letter for another and keeps the length, so it works even at
    // the limit. Adding the name "F" would make 260 and is refused below.
    EXPECT_TRUE(deep.SetDrive('D'));
    EXPECT_EQ(deep.Text(), "D:" + longDir);
    EXPECT_FALSE(deep.SetFileName("F"));
}

class DoubleBytePathTest : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, but TearDown still follows and switches
    // the code page off again. IsLeadByte is asked after the switch because the system may not
    // offer such a code page.
    void SetUp() override {
        os::SetDoubleByteCodePage(true);
        if (!os::IsLeadByte(0x95)) GTEST_SKIP() << "no double-byte code page on this system";
    }
    void TearDown() override { os::SetDoubleByteCodePage(false); }
};

TEST_F(DoubleBytePathTest, SecondByteIsNoSeparator) {
    // "\x95\x5C" is one character; its second byte has the code of '\'.
    InstallPath path("C:\\DIR\x95\x5C\\FILE.TXT");
    std::string directory, baseName, extension;
    path.Split(nullptr, &directory, &baseName, &extension);
    // A search byte by byte would cut at the 0x5C and leave half a character at the end of the
    // name.
    EXPECT_EQ(directory, "\\DIR\x95\x5C");
    EXPECT_EQ(baseName, "FILE");
    EXPECT_EQ(extension, "TXT");
    EXPECT_EQ(path.GetDirectory(), "C:\\DIR\x95\x5C");

    // The literal is in two pieces because a hex escape takes every hex digit that follows:
    // "\x5CB" would be read as one number.
    InstallPath inName(
        "C:\\A\x95\x5C"
        "B.TXT");
    // Only the separator after the colon counts, so the folder is the root and both bytes stay in
    // the file name.
    EXPECT_EQ(inName.GetDirectoryWithoutDrive(), "\\");
    EXPECT_EQ(inName.GetFileName(),
              "A\x95\x5C"
              "B.TXT");

    InstallPath folder;
    // The argument ends in the byte 0x5C, but that is half a character and no separator, so one
    // must still be added. Judging by the last byte alone would join folder and file name.
    EXPECT_TRUE(folder.SetDirectory("C:\\DIR\x95\x5C"));
    EXPECT_EQ(folder.Text(), "C:\\DIR\x95\x5C\\");
    EXPECT_TRUE(folder.SetFileName("F.TXT"));
    EXPECT_EQ(folder.Text(), "C:\\DIR\x95\x5C\\F.TXT");

    InstallPath nested("C:\\APPS\\DIR\x95\x5C\\F.TXT");
    std::string removed;
    // The popped folder ends in the same byte, and it must come back whole with nothing left of it
    // in the path.
    EXPECT_TRUE(nested.PopDirectory(&removed));
    EXPECT_EQ(removed, "DIR\x95\x5C");
    EXPECT_EQ(nested.Text(), "C:\\APPS\\F.TXT");

    InstallPath appended("C:\\APPS\\");
    // The reverse danger when appending: dropping a closing separator must not cut off the second
    // byte of the last character.
    EXPECT_TRUE(appended.AppendDirectory("SUB\x95\x5C"));
    EXPECT_EQ(appended.Text(), "C:\\APPS\\SUB\x95\x5C\\");
}

}  // namespace
