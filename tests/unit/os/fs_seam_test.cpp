// The folder, name and search calls of the file-system seam, on both platforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "os/os.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Collects every entry a pattern yields, in the order the search reports them. FindFirst has
// already filled data with the first hit, so the loop stores before it advances; calling FindNext
// first would lose that entry. A search that cannot start gives an empty list and has no handle to
// close.
std::vector<os::FindData> ListAll(const std::string& pattern) {
    std::vector<os::FindData> found;
    os::FindData data;
    os::SearchHandle search = os::FindFirst(pattern.c_str(), &data);
    if (search == os::kNoSearch) return found;
    do
        found.push_back(data);
    while (os::FindNext(search, &data));
    os::FindClose(search);
    return found;
}

// Drops the two dot entries and sorts the rest, so that comparisons do not depend on the order in
// which the file system lists a folder. The sort goes by character code: "SETUP.INI" comes before
// "Setup.Exe" because 'E' is lower than 'e'.
std::vector<std::string> Names(const std::vector<os::FindData>& entries) {
    std::vector<std::string> names;
    for (const os::FindData& entry : entries)
        if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FsSeamTest, SearchListsDotEntriesAndAttributes) {
    TempDir temp;
    temp.WriteFile("FILE.TXT", "x");
    temp.WriteFile("LOCKED.TXT", "x");
    // std::filesystem knows nothing of the seam's path form, so the path goes through ToHostPath
    // first.
    fs::create_directory(os::ToHostPath((temp / "DIR").c_str()));
    os::ErrorCode error = 0;
    ASSERT_TRUE(os::SetFileTimeAndAttributes((temp / "LOCKED.TXT").c_str(), 1000000000,
                                             os::kAttrReadOnly, &error));

    std::vector<os::FindData> entries = ListAll(temp / "*");
    // Five are the two dot entries, DIR and the two files.
    ASSERT_GE(entries.size(), 5u);
    // Each flag turns true only when its entry is listed and carries the directory attribute, so
    // one check covers both conditions.
    bool dot = false, dotDot = false;
    for (const os::FindData& entry : entries) {
        if (entry.name == ".") dot = (entry.attributes & os::kAttrDirectory) != 0;
        if (entry.name == "..") dotDot = (entry.attributes & os::kAttrDirectory) != 0;
        if (entry.name == "DIR") {
            EXPECT_TRUE(entry.attributes & os::kAttrDirectory);
        }
        if (entry.name == "FILE.TXT") {
            EXPECT_FALSE(entry.attributes & os::kAttrDirectory);
            EXPECT_FALSE(entry.attributes & os::kAttrReadOnly);
            EXPECT_TRUE(entry.attributes & os::kAttrArchive);
        }
        if (entry.name == "LOCKED.TXT") {
            EXPECT_TRUE(entry.attributes & os::kAttrReadOnly);
        }
    }
    EXPECT_TRUE(dot);
    EXPECT_TRUE(dotDot);
    // The exact list also catches a surplus or repeated entry, which the size check above would
    // let through.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"DIR", "FILE.TXT", "LOCKED.TXT"}));

    // A read-only file is not deleted; a file is never renamed over another.
    EXPECT_FALSE(os::RemoveFile((temp / "LOCKED.TXT").c_str()));
    EXPECT_FALSE(os::RenameFile((temp / "FILE.TXT").c_str(), (temp / "LOCKED.TXT").c_str()));
    EXPECT_FALSE(os::RemoveFile((temp / "DIR").c_str()));
    EXPECT_TRUE(temp.HostExists("DIR"));
}

// A file made exclusively moves through its handle, which then writes at the new name; a taken
// name is neither replaced nor touched, and the file stays where it was.
TEST(FsSeamTest, OpenFileIsRenamedThroughItsHandle) {
    TempDir temp;
    ASSERT_TRUE(os::MakeDirectory((temp / "STAGE").c_str()));
    temp.WriteFile("TAKEN.TXT", "old");
    os::ErrorCode error = 0;
    os::FileHandle file =
        os::OpenFile((temp / "STAGE\\A.TMP").c_str(), os::OpenMode::CreateExclusive, &error);
    ASSERT_NE(file, os::kNoFile);
    ASSERT_TRUE(os::WriteFile(file, "abc", 3, &error));
    EXPECT_TRUE(os::OpenFileHasAttributes(file, os::kAttrArchive));
    // Every attribute in the mask must be present: the file has the archive bit but not the
    // read-only bit, so the pair gives false.
    EXPECT_FALSE(os::OpenFileHasAttributes(file, os::kAttrArchive | os::kAttrReadOnly));

    // The refused rename comes first, on the same handle, to show that a refusal leaves the handle
    // fit for the next rename and write.
    EXPECT_EQ(os::RenameOpenFile(file, (temp / "TAKEN.TXT").c_str()), os::RenameResult::nameTaken);
    EXPECT_EQ(os::RenameOpenFile(file, (temp / "NEW.TXT").c_str()), os::RenameResult::renamed);
    // Writing goes on behind the three bytes already there. The "abcdef" read below shows that the
    // position survived the rename.
    ASSERT_TRUE(os::WriteFile(file, "def", 3, &error));
    ASSERT_TRUE(os::CloseFile(file, &error));

    EXPECT_EQ(temp.ReadFile("NEW.TXT"), "abcdef");
    EXPECT_EQ(temp.ReadFile("TAKEN.TXT"), "old");
    EXPECT_FALSE(temp.HostExists("STAGE\\A.TMP"));
}

TEST(FsSeamTest, WildcardsMatchAsOnWindows) {
    TempDir temp;
    for (const char* name : {"README", "SETUP.INI", "Setup.Exe", "A.B.C", "AB"})
        temp.WriteFile(name, "");
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.*", {"A.B.C", "AB", "README", "SETUP.INI", "Setup.Exe"}},
        {"*", {"A.B.C", "AB", "README", "SETUP.INI", "Setup.Exe"}},
        {"setup.*", {"SETUP.INI", "Setup.Exe"}},
        {"*.ini", {"SETUP.INI"}},
        {"?EADME", {"README"}},
        {"README.*", {"README"}},
        {"?", {}},
        {"??", {"AB"}},
        {"A*C", {"A.B.C"}},
        {"a.b.c", {"A.B.C"}},
        {"NONE*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(ListAll(temp / c.pattern)), c.names) << c.pattern;
    os::FindData data;
    // A missing folder shows up as kNoSearch itself. Through ListAll it would look the same as a
    // pattern without hits.
    EXPECT_EQ(os::FindFirst((temp / "NODIR\\*").c_str(), &data), os::kNoSearch);
}

TEST(FsSeamTest, MakeDirectoryKeepsTheErrno) {
    TempDir temp;
    EXPECT_FALSE(os::MakeDirectory((temp / "NO\\SUB").c_str()));
    // The errno is read right after the failing call, before another seam call can replace it.
    // Here the parent NO is missing.
    EXPECT_EQ(os::LastErrno(), ENOENT);
    EXPECT_FALSE(os::ChangeDirectory((temp / "NO").c_str()));
    EXPECT_EQ(os::LastErrno(), ENOENT);
    EXPECT_TRUE(os::MakeDirectory((temp / "NO").c_str()));
    EXPECT_FALSE(os::MakeDirectory((temp / "NO").c_str()));
    EXPECT_EQ(os::LastErrno(), EEXIST);
    // FileExists is about files only, so the folder just made does not count.
    EXPECT_FALSE(os::FileExists((temp / "NO").c_str()));
    EXPECT_TRUE(os::RemoveDirectory((temp / "NO").c_str()));
    EXPECT_FALSE(os::RemoveDirectory((temp / "NO").c_str()));
}

TEST(FsSeamTest, FolderOverrides) {
    os::SetFolder('T', "Q:\\SCRATCH");
    // The override was given without a closing separator; TempDirectory adds one.
    EXPECT_EQ(os::TempDirectory(), "Q:\\SCRATCH\\");
    os::SetFolder('T', "");
    std::string temp = os::TempDirectory();
    // back() on an empty string is undefined, so the test has to stop here if there is no text.
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_FALSE(os::ModuleFileName().empty());
#ifndef _WIN32
    EXPECT_EQ(os::WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(os::SystemDirectory(), "C:\\WINDOWS\\SYSTEM");
    // Outside every mapped drive a host path keeps no drive letter; a drive for "/" gives one.
    os::UnmapAllDrives();
    std::string bare = os::ModuleFileName();
    EXPECT_EQ(bare[0], '\\');
    EXPECT_TRUE(fs::exists(os::ToHostPath(bare.c_str())));
    // Mapping "/" puts the whole host tree on Z:, so a host file /a/b would be named Z:\a\b.
    os::MapDrive('Z', "/");
    std::string onZ = os::ModuleFileName();
    EXPECT_EQ(onZ.substr(0, 3), "Z:\\");
    EXPECT_TRUE(fs::exists(os::ToHostPath(onZ.c_str())));
    // Drive mappings outlast the test and are cleared for those that follow.
    os::UnmapAllDrives();
#endif
}

#ifndef _WIN32
TEST(FsSeamTest, SimulatedDoubleByteCodePage) {
    EXPECT_FALSE(os::IsLeadByte(0x95));
    os::SetDoubleByteCodePage(true);
    // The values sit at and inside the edges of the two lead-byte ranges, 0x81 to 0x9F and 0xE0 to
    // 0xFC. The next loop takes the neighbours just outside, such as 0x80 and 0xA0.
    for (int b : {0x81, 0x95, 0x9F, 0xE0, 0xFC})
        EXPECT_TRUE(os::IsLeadByte(static_cast<unsigned char>(b))) << b;
    for (int b : {0x41, 0x5C, 0x80, 0xA0, 0xDF, 0xFD})
        EXPECT_FALSE(os::IsLeadByte(static_cast<unsigned char>(b))) << b;
    os::MapDrive('Q', "/q");
    // With the code page on, 0x5C after the lead byte 0x95 belongs to the character and is copied;
    // only the real separators become '/'. With it off, the same byte counts as a separator too,
    // hence the "//" below.
    EXPECT_EQ(os::ToHostPath("Q:\\A\x95\x5C\\B"), "/q/A\x95\x5C/B");
    os::SetDoubleByteCodePage(false);
    EXPECT_EQ(os::ToHostPath("Q:\\A\x95\x5C\\B"), "/q/A\x95//B");
    os::UnmapAllDrives();
}
#endif

}  // namespace
