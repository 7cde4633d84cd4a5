// What is done on the disk with an InstallPath, on real temporary folders.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "os/os.h"
#include "paths/disk_actions.h"
#include "paths/install_path.h"
#include "paths/path_text.h"
#include "test_support/temp_dir.h"
#include "toolkit/exceptions.h"

namespace fs = std::filesystem;

namespace {

// EnterDirectory moves the current directory; it is put back so that the folder can be removed.
class PathFsTest : public ::testing::Test {
  protected:
    PathFsTest() : savedCwd_(fs::current_path()) {}
    // Runs before the members are destroyed, so the current directory has left the temporary
    // folder by the time temp_ goes. The error_code overload is used because an exception leaving
    // a destructor would end the program. The code page is reset here too, which also covers tests
    // that stop early or are skipped.
    ~PathFsTest() override {
        std::error_code ignored;
        fs::current_path(savedCwd_, ignored);
        os::SetDoubleByteCodePage(false);
    }

    // Prepares folders through std::filesystem instead of the functions under test. Missing
    // parents are made as well: "ONLY\\.hidden" creates ONLY first.
    void MakeHostDir(const std::string& name) const {
        fs::create_directories(os::ToHostPath((temp_ / name).c_str()));
    }

    TempDir temp_;
    fs::path savedCwd_;
};

TEST_F(PathFsTest, MakeDirectoryCreatesEveryMissingLevel) {
    // The closing separator makes C part of the directory. Without it C would be taken as a file
    // name.
    InstallPath deep(temp_ / "A\\B\\C\\");
    EXPECT_TRUE(disk::MakeDirectory(deep, true));
    EXPECT_TRUE(temp_.HostExists("A"));
    EXPECT_TRUE(temp_.HostExists("A\\B"));
    EXPECT_TRUE(fs::is_directory(os::ToHostPath((temp_ / "A\\B\\C").c_str())));
    // Again on the existing directory: true, nothing else made.
    EXPECT_TRUE(disk::MakeDirectory(deep, true));
    EXPECT_TRUE(disk::MakeDirectory(deep, false));
    EXPECT_TRUE(fs::is_empty(os::ToHostPath((temp_ / "A\\B\\C").c_str())));
    // Mixed separators work the same.
    EXPECT_TRUE(disk::MakeDirectory(InstallPath(temp_ / "X/Y\\Z/"), true));
    EXPECT_TRUE(fs::is_directory(os::ToHostPath((temp_ / "X\\Y\\Z").c_str())));
}

TEST_F(PathFsTest, MakeDirectoryWithoutParentsNeedsTheParent) {
    InstallPath deep(temp_ / "P\\Q\\");
    EXPECT_FALSE(disk::MakeDirectory(deep, false));
    // The refused call must leave nothing behind, not even the first level.
    EXPECT_FALSE(temp_.HostExists("P"));
    InstallPath one(temp_ / "P\\");
    EXPECT_TRUE(disk::MakeDirectory(one, false));
    // The same path that failed above succeeds once P exists.
    EXPECT_TRUE(disk::MakeDirectory(deep, false));
}

TEST_F(PathFsTest, EnsureDirectoryThrowsFileExceptionWithCause) {
    disk::EnsureDirectory(InstallPath(temp_ / "OK\\SUB\\"), true);
    EXPECT_TRUE(temp_.HostExists("OK\\SUB"));

    try {
        disk::EnsureDirectory(InstallPath(temp_ / "MISSING\\SUB\\"), false);
        // FAIL() records the failure and returns from the test; it throws nothing that the handler
        // below could catch.
        FAIL() << "no exception";
    } catch (CException* e) {
        // The exception arrives as a base pointer, so its class is checked before the static_cast;
        // the cast itself checks nothing.
        ASSERT_TRUE(e->IsKindOf(RuntimeClassOf<CFileException>()));
        auto* fileError = static_cast<CFileException*>(e);
        EXPECT_EQ(fileError->m_cause, CFileException::fileNotFound);
        // The system's own error number is kept beside the translated cause: ENOENT here goes with
        // fileNotFound.
        EXPECT_EQ(fileError->m_lOsError, ENOENT);
        EXPECT_EQ(fileError->m_strFileName, "");
        // An exception caught by pointer belongs to the handler, which has to release it with
        // Delete.
        e->Delete();
    }

    // A file where a folder should be: the creation fails even with parents.
    temp_.WriteFile("FILE", "x");
    try {
        disk::EnsureDirectory(InstallPath(temp_ / "FILE\\SUB\\"), true);
        FAIL() << "no exception";
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RuntimeClassOf<CFileException>()));
        // Only the presence of a cause is required, not a particular one.
        EXPECT_NE(static_cast<CFileException*>(e)->m_cause, CFileException::none);
        e->Delete();
    }
}

TEST_F(PathFsTest, ExistenceAndDirectoryTests) {
    temp_.WriteFile("F.TXT", "abc");
    MakeHostDir("D");
    EXPECT_TRUE(disk::Exists(InstallPath(temp_ / "F.TXT")));
    // Exists answers for files alone: a folder gives false, and so does a pattern, even though
    // "*.TXT" would match F.TXT.
    EXPECT_FALSE(disk::Exists(InstallPath(temp_ / "D")));
    EXPECT_FALSE(disk::Exists(InstallPath(temp_ / "NONE.TXT")));
    EXPECT_FALSE(disk::Exists(InstallPath(temp_ / "*.TXT")));

    // For a file path the file's folder is tested; a file is not a folder. The test leaves the
    // current directory where it was.
    const std::string before = disk::StartingFolder(PathKind::CurrentDirectory).Text();
    // Gives the row "D\\INNER.TXT\\" a real file to meet: the closing separator asks for a folder
    // of that name, and a file must not pass as one.
    temp_.WriteFile("D\\INNER.TXT", "");
    struct Case {
        const char* name;
        bool exists;
    };
    // ANY.TXT is never created, yet its row is true because only D is looked at. "NONE\\F.TXT" is
    // false because its folder is missing.
    const Case cases[] = {
        {"D\\", true},     {"D\\ANY.TXT", true},   {"D\\INNER.TXT\\", false},
        {"NONE\\", false}, {"NONE\\F.TXT", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(disk::DirectoryExists(InstallPath(temp_ / c.name)), c.exists) << c.name;
        EXPECT_EQ(disk::StartingFolder(PathKind::CurrentDirectory).Text(), before) << c.name;
    }
    EXPECT_FALSE(disk::DirectoryExists(InstallPath("\\\\NODRIVE\\SHARE\\")));
    // A drive root is a folder too.
    EXPECT_TRUE(disk::DirectoryExists(InstallPath(temp_.Path().substr(0, 3))));
}

TEST_F(PathFsTest, EnterDirectoryMovesTheCurrentDirectory) {
    MakeHostDir("D");
    // For a file path the file's folder becomes the current directory.
    EXPECT_TRUE(disk::EnterDirectory(InstallPath(temp_ / "D\\ANY.TXT")));
    InstallPath current = disk::StartingFolder(PathKind::CurrentDirectory);
    // StartingFolder returns the directory form, so a closing separator is expected.
    std::string expected = temp_ / "D\\";
#ifdef _WIN32
    // Names on Windows are not case-sensitive, so a difference in case is no failure.
    EXPECT_STRCASEEQ(current.Text().c_str(), expected.c_str());
#else
    EXPECT_EQ(current.Text(), expected);
#endif
    EXPECT_FALSE(disk::EnterDirectory(InstallPath(temp_ / "NONE\\")));
    EXPECT_FALSE(disk::EnterDirectory(InstallPath("\\\\NODRIVE\\SHARE\\")));
    // Neither of the failed calls may move the current directory away from D.
    EXPECT_EQ(disk::StartingFolder(PathKind::CurrentDirectory).Text(), current.Text());
}

TEST_F(PathFsTest, ModifiedTime) {
    temp_.WriteFile("F.TXT", "abc");
    os::ErrorCode error = 0;
    ASSERT_TRUE(os::SetFileTimeAndAttributes((temp_ / "F.TXT").c_str(), 1000000000, 0, &error));
    EXPECT_EQ(disk::GetModifiedTime(InstallPath(temp_ / "F.TXT")), 1000000000);
    // Zero is the answer when there is no file to ask about. A pattern gets it too, even though
    // "F.*" would match F.TXT.
    EXPECT_EQ(disk::GetModifiedTime(InstallPath(temp_ / "NONE.TXT")), 0);
    EXPECT_EQ(disk::GetModifiedTime(InstallPath(temp_ / "F.*")), 0);
}

TEST_F(PathFsTest, FindFirstFilesAndDirectories) {
    temp_.WriteFile("A.TXT", "");
    temp_.WriteFile("B.TXT", "");
    temp_.WriteFile("C.DAT", "");
    MakeHostDir("SUB.TXT");

    // FindFirst works in place: the path goes in as a pattern and comes out as the entry found.
    // The lower-case pattern also checks that case is ignored.
    InstallPath files(temp_ / "*.txt");
    ASSERT_TRUE(disk::FindFirst(files, 0));
    // The order of a folder listing is not fixed, so either file will do. SUB.TXT fits the pattern
    // too but must not come back, because mask 0 leaves folders out.
    std::set<std::string> either = {temp_ / "A.TXT", temp_ / "B.TXT"};
    EXPECT_EQ(either.count(files.Text()), 1u) << files.Text();

    InstallPath dirs(temp_ / "*.*");
    ASSERT_TRUE(disk::FindFirst(dirs, disk::kDirectoryAttribute));
    // A folder that is found comes back in directory form, with a closing separator.
    EXPECT_EQ(dirs.Text(), temp_ / "SUB.TXT\\");

    InstallPath none(temp_ / "*.DAT");
    EXPECT_FALSE(disk::FindFirst(none, disk::kDirectoryAttribute));
    // C.DAT fits the pattern but is no folder, so the search fails and the pattern stays in the
    // path. The last search of this test relies on that.
    EXPECT_EQ(none.Text(), temp_ / "*.DAT");

    InstallPath missing(temp_ / "NODIR\\*.*");
    EXPECT_FALSE(disk::FindFirst(missing, 0));

    // The same object can search again.
    ASSERT_TRUE(disk::FindFirst(none, 0));
    EXPECT_EQ(none.Text(), temp_ / "C.DAT");
}

TEST_F(PathFsTest, DotNamedSubdirectoriesAreSkipped) {
    MakeHostDir("ONLY\\.hidden");
    temp_.WriteFile("ONLY\\FILE.TXT", "");
    InstallPath pattern(temp_ / "ONLY\\*.*");
    // The only folder inside ONLY has a name that starts with a dot, and FILE.TXT is no folder, so
    // nothing is left to find.
    EXPECT_FALSE(disk::FindFirst(pattern, disk::kDirectoryAttribute));
    EXPECT_FALSE(disk::HasSubdirectory(InstallPath(temp_ / "ONLY\\")));

    MakeHostDir("ONLY\\REAL");
    EXPECT_TRUE(disk::HasSubdirectory(InstallPath(temp_ / "ONLY\\")));
    // For a file path the search runs in the file's folder, here ONLY.
    EXPECT_TRUE(disk::HasSubdirectory(InstallPath(temp_ / "ONLY\\FILE.TXT")));
    // The pattern survived the failed search above and is used again; now REAL is found and
    // .hidden is still passed over.
    ASSERT_TRUE(disk::FindFirst(pattern, disk::kDirectoryAttribute));
    EXPECT_EQ(pattern.Text(), temp_ / "ONLY\\REAL\\");
}

TEST(AttributesMatchTest, Rules) {
    struct Case {
        std::uint32_t mask, attributes;
        bool match;
    };
    // Bit 0x10 has to agree on both sides: {0, 0x30} fails because only the attributes have it,
    // {0x30, 0x20} because only the mask does. Of the remaining mask bits one shared bit is
    // enough, so {0x21, 0x01} matches while {0x01, 0x20} shares none and fails.
    const Case cases[] = {
        {0, 0x20, true},     {0, 0x00, true},    {0, 0x10, false},    {0, 0x30, false},
        {0x10, 0x10, true},  {0x10, 0x30, true}, {0x10, 0x20, false}, {0x20, 0x20, true},
        {0x20, 0x30, false}, {0x21, 0x01, true}, {0x01, 0x20, false}, {0x30, 0x20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(disk::AttributesMatch(c.mask, c.attributes), c.match)
            << std::hex << c.mask << " " << c.attributes;
}

TEST_F(PathFsTest, RemoveRenameRemoveDir) {
    temp_.WriteFile("F.TXT", "abc");
    temp_.WriteFile("G.TXT", "def");
    InstallPath file(temp_ / "F.TXT");
    EXPECT_FALSE(disk::Rename(file, temp_ / "G.TXT"));
    EXPECT_EQ(temp_.ReadFile("G.TXT"), "def");
    EXPECT_TRUE(disk::Rename(file, temp_ / "H.TXT"));
    EXPECT_FALSE(temp_.HostExists("F.TXT"));
    EXPECT_EQ(temp_.ReadFile("H.TXT"), "abc");
    // Rename leaves the path object alone: file still names F.TXT, which is gone by now, so there
    // is nothing to remove.
    EXPECT_FALSE(disk::Remove(file));
    EXPECT_TRUE(disk::Remove(InstallPath(temp_ / "H.TXT")));
    EXPECT_FALSE(temp_.HostExists("H.TXT"));

    MakeHostDir("FULL");
    MakeHostDir("EMPTY");
    temp_.WriteFile("FULL\\X", "");
    // A folder with something in it is refused and stays; RemoveDir does not clear it out.
    EXPECT_FALSE(disk::RemoveDir(InstallPath(temp_ / "FULL\\")));
    EXPECT_TRUE(temp_.HostExists("FULL"));
    EXPECT_TRUE(disk::RemoveDir(InstallPath(temp_ / "EMPTY\\")));
    EXPECT_FALSE(temp_.HostExists("EMPTY"));
}

TEST_F(PathFsTest, MakeRandomName) {
    InstallPath path(temp_ / "F.TMP");
    // With no tries allowed the call fails before it changes the path.
    EXPECT_FALSE(disk::MakeRandomName(path, true, 0));
    EXPECT_EQ(path.Text(), temp_ / "F.TMP");

    // The same seed gives the same run of names, so the three drawn here predict what
    // MakeRandomName will try after each later srand(5).
    std::srand(5);
    std::string first = RandomHexName(8);
    std::string second = RandomHexName(8);
    std::string third = RandomHexName(8);

    // Without the existence test the first name is taken, even over a file.
    temp_.WriteFile(first + ".TMP", "");
    std::srand(5);
    EXPECT_TRUE(disk::MakeRandomName(path, false, 1000));
    EXPECT_EQ(path.Text(), temp_ / (first + ".TMP"));

    // Existing names are skipped.
    temp_.WriteFile(second + ".TMP", "");
    std::srand(5);
    EXPECT_TRUE(disk::MakeRandomName(path, true, 1000));
    // The first two names exist by now, so the third draw is the first free one. The extension TMP
    // is kept throughout.
    EXPECT_EQ(path.Text(), temp_ / (third + ".TMP"));

    // Out of tries: false, and the path holds the last name tried.
    std::srand(5);
    EXPECT_FALSE(disk::MakeRandomName(path, true, 2));
    // Two tries use up the first and second names, and both are taken.
    EXPECT_EQ(path.Text(), temp_ / (second + ".TMP"));
}

TEST_F(PathFsTest, DoubleByteFolderNames) {
    os::SetDoubleByteCodePage(true);
    if (!os::IsLeadByte(0x95)) GTEST_SKIP() << "no double-byte code page on this system";
    // Natively the folder's host name holds the two bytes, 0x5C included.
    InstallPath dir(temp_ / "\x95\x5C\\SUB\\");
    EXPECT_TRUE(disk::MakeDirectory(dir, true));
    // The expected path is put together from raw bytes without ToHostPath, so a wrong translation
    // cannot hide by being used on both sides.
    EXPECT_TRUE(fs::is_directory(fs::path(temp_.HostPath()) / "\x95\x5C" / "SUB"));
    // Has to come before the removal below, since SUB is the only subfolder there.
    EXPECT_TRUE(disk::HasSubdirectory(InstallPath(temp_ / "\x95\x5C\\")));
    EXPECT_TRUE(disk::RemoveDir(InstallPath(temp_ / "\x95\x5C\\SUB\\")));
}

}  // namespace
