// InstallPath's file-system operations on real temporary folders.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "os/os.h"
#include "paths/install_path.h"
#include "paths/path_text.h"
#include "test_support/temp_dir.h"
#include "toolkit/exceptions.h"

namespace fs = std::filesystem;

namespace {

// DirectoryExists moves the current directory; it is put back so that the folder can be removed.
class PathFsTest : public ::testing::Test {
  protected:
    // temp_ is declared before savedCwd_, so it is destroyed last. The destructor body has then
    // already moved the process out of the folder that TempDir removes.
    PathFsTest() : savedCwd_(fs::current_path()) {}
    // The error_code overload keeps a failed change of directory from throwing out of a
    // destructor, which would end the whole test program. The code page switch is global and is
    // reset here for every test of the fixture.
    ~PathFsTest() override {
        std::error_code ignored;
        fs::current_path(savedCwd_, ignored);
        os::SetDoubleByteCodePage(false);
    }

    // Builds folders through the standard library instead of InstallPath, so a test's setup does
    // not lean on the code it checks. Missing parents are made too, as "ONLY\\.hidden" needs.
    void MakeHostDir(const std::string& name) const {
        fs::create_directories(os::ToHostPath((temp_ / name).c_str()));
    }

    TempDir temp_;
    fs::path savedCwd_;
};

TEST_F(PathFsTest, MakeDirectoryCreatesEveryMissingLevel) {
    // The closing backslash makes C a folder of the path; without it C would be taken as a file
    // name.
    InstallPath deep(temp_ / "A\\B\\C\\");
    EXPECT_TRUE(deep.MakeDirectory(true));
    EXPECT_TRUE(temp_.HostExists("A"));
    EXPECT_TRUE(temp_.HostExists("A\\B"));
    EXPECT_TRUE(fs::is_directory(os::ToHostPath((temp_ / "A\\B\\C").c_str())));
    // Again on the existing directory: true, nothing else made.
    EXPECT_TRUE(deep.MakeDirectory(true));
    EXPECT_TRUE(deep.MakeDirectory(false));
    EXPECT_TRUE(fs::is_empty(os::ToHostPath((temp_ / "A\\B\\C").c_str())));
    // Mixed separators work the same.
    EXPECT_TRUE(InstallPath(temp_ / "X/Y\\Z/").MakeDirectory(true));
    EXPECT_TRUE(fs::is_directory(os::ToHostPath((temp_ / "X\\Y\\Z").c_str())));
}

TEST_F(PathFsTest, MakeDirectoryWithoutParentsNeedsTheParent) {
    InstallPath deep(temp_ / "P\\Q\\");
    // P is missing and may not be created, so the call fails and leaves nothing behind. Once P
    // exists, the same object succeeds, so the failure did not spoil its text.
    EXPECT_FALSE(deep.MakeDirectory(false));
    EXPECT_FALSE(temp_.HostExists("P"));
    InstallPath one(temp_ / "P\\");
    EXPECT_TRUE(one.MakeDirectory(false));
    EXPECT_TRUE(deep.MakeDirectory(false));
}

TEST_F(PathFsTest, EnsureDirectoryThrowsFileExceptionWithCause) {
    InstallPath(temp_ / "OK\\SUB\\").EnsureDirectory(true);
    EXPECT_TRUE(temp_.HostExists("OK\\SUB"));

    try {
        InstallPath(temp_ / "MISSING\\SUB\\").EnsureDirectory(false);
        FAIL() << "no exception";
    } catch (CException* e) {
        // The static_cast below is valid only for a CFileException, so the test must stop here if
        // the type is another one.
        ASSERT_TRUE(e->IsKindOf(RuntimeClassOf<CFileException>()));
        auto* fileError = static_cast<CFileException*>(e);
        // The cause and the system error have to tell the same story: fileNotFound goes with
        // ENOENT, because the parent MISSING does not exist.
        EXPECT_EQ(fileError->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(fileError->m_lOsError, ENOENT);
        EXPECT_EQ(fileError->m_strFileName, "");
        // The exception arrives as a pointer, so the handler has to release it through Delete.
        e->Delete();
    }

    // A file where a folder should be: the creation fails even with parents.
    temp_.WriteFile("FILE", "x");
    try {
        InstallPath(temp_ / "FILE\\SUB\\").EnsureDirectory(true);
        FAIL() << "no exception";
    } catch (CException* e) {
        ASSERT_TRUE(e->IsKindOf(RuntimeClassOf<CFileException>()));
        // Which cause is reported for a file in the way is left open; it only must not be none.
        EXPECT_NE(static_cast<CFileException*>(e)->m_cause, CFileException::none);
        e->Delete();
    }
}

TEST_F(PathFsTest, ExistenceAndDirectoryTests) {
    temp_.WriteFile("F.TXT", "abc");
    MakeHostDir("D");
    EXPECT_TRUE(InstallPath(temp_ / "F.TXT").Exists());
    // Exists is true for files only. A folder fails, and so does a pattern, even though "*.TXT"
    // would match F.TXT.
    EXPECT_FALSE(InstallPath(temp_ / "D").Exists());
    EXPECT_FALSE(InstallPath(temp_ / "NONE.TXT").Exists());
    EXPECT_FALSE(InstallPath(temp_ / "*.TXT").Exists());

    EXPECT_TRUE(InstallPath(temp_ / "D\\").DirectoryExists());
    // For a file path the file's folder is tested, and becomes the current directory.
    EXPECT_TRUE(InstallPath(temp_ / "D\\ANY.TXT").DirectoryExists());
    // Reads the current directory back to prove that the test above moved it to D and not to the
    // file path. The text comes in directory form, with a closing backslash.
    InstallPath current(PathKind::CurrentDirectory);
    std::string expected = temp_ / "D\\";
#ifdef _WIN32
    EXPECT_STRCASEEQ(current.Text().c_str(), expected.c_str());
#else
    EXPECT_EQ(current.Text(), expected);
#endif
    EXPECT_FALSE(InstallPath(temp_ / "NONE\\").DirectoryExists());
    EXPECT_FALSE(InstallPath("\\\\NODRIVE\\SHARE\\").DirectoryExists());
}

TEST_F(PathFsTest, ModifiedTime) {
    temp_.WriteFile("F.TXT", "abc");
    os::ErrorCode error = 0;
    // A fixed time is set so that the result can be compared exactly.
    ASSERT_TRUE(os::SetFileTimeAndAttributes((temp_ / "F.TXT").c_str(), 1000000000, 0, &error));
    EXPECT_EQ(InstallPath(temp_ / "F.TXT").GetModifiedTime(), 1000000000);
    // Zero stands for "no time": a missing file gives it, and so does a pattern, although F.TXT
    // would match.
    EXPECT_EQ(InstallPath(temp_ / "NONE.TXT").GetModifiedTime(), 0);
    EXPECT_EQ(InstallPath(temp_ / "F.*").GetModifiedTime(), 0);
}

TEST_F(PathFsTest, FindFirstFilesAndDirectories) {
    temp_.WriteFile("A.TXT", "");
    temp_.WriteFile("B.TXT", "");
    temp_.WriteFile("C.DAT", "");
    // The folder's name matches "*.txt" as well, so the file search below has to tell it apart by
    // its attributes.
    MakeHostDir("SUB.TXT");

    InstallPath files(temp_ / "*.txt");
    ASSERT_TRUE(files.FindFirst(0));
    // The search order is not fixed, so either text file is a correct first match.
    std::set<std::string> either = {temp_ / "A.TXT", temp_ / "B.TXT"};
    EXPECT_EQ(either.count(files.Text()), 1u) << files.Text();

    InstallPath dirs(temp_ / "*.*");
    ASSERT_TRUE(dirs.FindFirst(InstallPath::kDirectoryAttribute));
    // A match replaces the pattern in the path, and a found folder gets a closing backslash, so
    // the result can be used as a directory at once.
    EXPECT_EQ(dirs.Text(), temp_ / "SUB.TXT\\");

    InstallPath none(temp_ / "*.DAT");
    EXPECT_FALSE(none.FindFirst(InstallPath::kDirectoryAttribute));
    // A search without a match leaves the pattern in place, which is what lets this object search
    // again further down.
    EXPECT_EQ(none.Text(), temp_ / "*.DAT");

    InstallPath missing(temp_ / "NODIR\\*.*");
    EXPECT_FALSE(missing.FindFirst(0));

    // The same object can search again.
    ASSERT_TRUE(none.FindFirst(0));
    EXPECT_EQ(none.Text(), temp_ / "C.DAT");
}

TEST_F(PathFsTest, DotNamedSubdirectoriesAreSkipped) {
    MakeHostDir("ONLY\\.hidden");
    temp_.WriteFile("ONLY\\FILE.TXT", "");
    InstallPath pattern(temp_ / "ONLY\\*.*");
    // The folder holds only .hidden and a file. Neither counts as a subdirectory, so the search
    // fails although a real folder is there.
    EXPECT_FALSE(pattern.FindFirst(InstallPath::kDirectoryAttribute));
    EXPECT_FALSE(InstallPath(temp_ / "ONLY\\").HasSubdirectory());

    MakeHostDir("ONLY\\REAL");
    EXPECT_TRUE(InstallPath(temp_ / "ONLY\\").HasSubdirectory());
    // For a file path, the folder that holds the file is examined.
    EXPECT_TRUE(InstallPath(temp_ / "ONLY\\FILE.TXT").HasSubdirectory());
    ASSERT_TRUE(pattern.FindFirst(InstallPath::kDirectoryAttribute));
    EXPECT_EQ(pattern.Text(), temp_ / "ONLY\\REAL\\");
}

TEST(AttributesMatchTest, Rules) {
    struct Case {
        std::uint32_t mask, attributes;
        bool match;
    };
    // Bit 0x10 must agree on both sides: mask 0 refuses 0x30, and mask 0x10 accepts it. Of the
    // other mask bits one match is enough, so 0x21 accepts 0x01, but 0x01 refuses 0x20.
    const Case cases[] = {
        {0, 0x20, true},     {0, 0x00, true},    {0, 0x10, false},    {0, 0x30, false},
        {0x10, 0x10, true},  {0x10, 0x30, true}, {0x10, 0x20, false}, {0x20, 0x20, true},
        {0x20, 0x30, false}, {0x21, 0x01, true}, {0x01, 0x20, false}, {0x30, 0x20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallPath::AttributesMatch(c.mask, c.attributes), c.match)
            << std::hex << c.mask << " " << c.attributes;
}

TEST_F(PathFsTest, RemoveRenameRemoveDir) {
    temp_.WriteFile("F.TXT", "abc");
    temp_.WriteFile("G.TXT", "def");
    InstallPath file(temp_ / "F.TXT");
    // G.TXT exists, so the rename is refused and its content must survive.
    EXPECT_FALSE(file.Rename(temp_ / "G.TXT"));
    EXPECT_EQ(temp_.ReadFile("G.TXT"), "def");
    EXPECT_TRUE(file.Rename(temp_ / "H.TXT"));
    EXPECT_FALSE(temp_.HostExists("F.TXT"));
    EXPECT_EQ(temp_.ReadFile("H.TXT"), "abc");
    // The rename moved the file but not the object's text: it still names F.TXT, which is gone, so
    // Remove fails and H.TXT stays for the next check.
    EXPECT_FALSE(file.Remove());
    EXPECT_TRUE(InstallPath(temp_ / "H.TXT").Remove());
    EXPECT_FALSE(temp_.HostExists("H.TXT"));

    MakeHostDir("FULL");
    MakeHostDir("EMPTY");
    temp_.WriteFile("FULL\\X", "");
    // Only an empty folder can be removed; X keeps FULL alive.
    EXPECT_FALSE(InstallPath(temp_ / "FULL\\").RemoveDir());
    EXPECT_TRUE(temp_.HostExists("FULL"));
    EXPECT_TRUE(InstallPath(temp_ / "EMPTY\\").RemoveDir());
    EXPECT_FALSE(temp_.HostExists("EMPTY"));
}

TEST_F(PathFsTest, MakeRandomName) {
    InstallPath path(temp_ / "F.TMP");
    // With no tries allowed nothing is generated, and the path keeps its old name.
    EXPECT_FALSE(path.MakeRandomName(true, 0));
    EXPECT_EQ(path.Text(), temp_ / "F.TMP");

    // The names are drawn from std::rand, so one seed gives one fixed series. The three names are
    // recorded here, and each later srand(5) makes MakeRandomName walk through the same series
    // again.
    std::srand(5);
    std::string first = RandomHexName(8);
    std::string second = RandomHexName(8);
    std::string third = RandomHexName(8);

    // Without the existence test the first name is taken, even over a file.
    temp_.WriteFile(first + ".TMP", "");
    std::srand(5);
    EXPECT_TRUE(path.MakeRandomName(false, 1000));
    EXPECT_EQ(path.Text(), temp_ / (first + ".TMP"));

    // Existing names are skipped.
    temp_.WriteFile(second + ".TMP", "");
    std::srand(5);
    // Files exist for the first and second names, so the third try is the first free one. The
    // folder and the extension TMP are kept.
    EXPECT_TRUE(path.MakeRandomName(true, 1000));
    EXPECT_EQ(path.Text(), temp_ / (third + ".TMP"));

    // Out of tries: false, and the path holds the last name tried.
    std::srand(5);
    // Two tries reach only the first and second names, and both are taken.
    EXPECT_FALSE(path.MakeRandomName(true, 2));
    EXPECT_EQ(path.Text(), temp_ / (second + ".TMP"));
}

TEST_F(PathFsTest, DoubleByteFolderNames) {
    os::SetDoubleByteCodePage(true);
    // The switch may have no effect on a given system, so the test asks whether 0x95 is now a lead
    // byte before relying on it.
    if (!os::IsLeadByte(0x95)) GTEST_SKIP() << "no double-byte code page on this system";
    // Natively the folder's host name holds the two bytes, 0x5C included.
    InstallPath dir(temp_ / "\x95\x5C\\SUB\\");
    EXPECT_TRUE(dir.MakeDirectory(true));
    // The expected path is put together without the seam, so a wrong conversion of 0x5C in
    // ToHostPath cannot hide itself.
    EXPECT_TRUE(fs::is_directory(fs::path(temp_.HostPath()) / "\x95\x5C" / "SUB"));
    EXPECT_TRUE(InstallPath(temp_ / "\x95\x5C\\").HasSubdirectory());
    EXPECT_TRUE(InstallPath(temp_ / "\x95\x5C\\SUB\\").RemoveDir());
}

}  // namespace
