/*
 * Tests how file versions are read and compared, and how they decide whether a fresh file replaces
 * an existing one. The decision tests copy fixture DLLs into a temporary folder and stamp them
 * with chosen times, so that versions and times are the inputs under control. The last two tests
 * belong together: one expects version.dll to come from the system directory although another lies
 * beside the program, and the other runs a child program to show that the planted one would be
 * picked up by a plain import.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "engine/win32/replace_decision.h"
#include "engine/win32/version_info.h"

namespace {

// The fixtures, the planted version.dll and the counter-check program lie beside this program.
std::string Beside(const std::string& name) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

std::string Fixture(const std::string& version) {
    return Beside("fixture_" + version + ".dll");
}

// A fresh folder in the temporary-files folder, removed with its files.
class Folder {
  public:
    Folder() {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The process id keeps parallel runs apart, and the counter keeps apart the folders that
        // one run makes.
        path_ = std::string(temp) + "tandril-version-" + std::to_string(GetCurrentProcessId()) +
                "-" + std::to_string(counter_++) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~Folder() {
        // The files go first because a directory can be removed only when it is empty.
        for (const std::string& file : files_)
            DeleteFileA(file.c_str());
        RemoveDirectoryA(path_.c_str());
    }
    // Copies `source` into the folder under `name` with the last-write time `unixTime`.
    std::string Place(const std::string& source, const std::string& name, long long unixTime) {
        std::string target = path_ + name;
        EXPECT_TRUE(CopyFileA(source.c_str(), target.c_str(), FALSE)) << source;
        files_.push_back(target);
        // Setting a file time needs a handle with write access. It is opened without sharing, so
        // it must be closed before the code under test can read the copy.
        HANDLE file =
            CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ULARGE_INTEGER ticks;
        // File times count ticks of 100 nanoseconds from 1601, and 11644473600 seconds lie between
        // 1601 and 1970. A time of 800000000 becomes 12444473600 seconds, or 124444736000000000
        // ticks, which the union then splits into two 32-bit halves.
        ticks.QuadPart = (static_cast<unsigned long long>(unixTime) + 11644473600ULL) * 10000000ULL;
        FILETIME time = {ticks.LowPart, ticks.HighPart};
        SetFileTime(file, nullptr, nullptr, &time);
        CloseHandle(file);
        return target;
    }

  private:
    static int counter_;
    std::string path_;
    std::vector<std::string> files_;
};
int Folder::counter_ = 0;

TEST(VersionInfoTest, ReadsTheFileVersionFromTheFixedPart) {
    VersionInfo info;
    ASSERT_TRUE(info.Load(Fixture("4_0_9_9").c_str()));
    FileVersion version;
    ASSERT_TRUE(info.GetFileVersion(&version));
    EXPECT_EQ(4, version.major);
    EXPECT_EQ(0, version.minor);
    EXPECT_EQ(9, version.third);
    EXPECT_EQ(9, version.fourth);

    VersionInfo none;
    // A file that carries no version fails to load just as a missing file does, and the object
    // then has no version to give.
    EXPECT_FALSE(none.Load(Fixture("none").c_str()));
    EXPECT_FALSE(none.GetFileVersion(&version));
    EXPECT_FALSE(none.Load(Beside("no-such-file.dll").c_str()));
    // With a version on one side only, the comparison is false in both directions. A caller cannot
    // read false as "older or equal" and has to handle the unversioned side itself.
    EXPECT_FALSE(info.IsNewerThan(none));
    EXPECT_FALSE(none.IsNewerThan(info));
}

TEST(VersionInfoTest, VersionsCompareFieldByFieldUnsigned) {
    struct Case {
        FileVersion a, b;
        bool greater;
    } cases[] = {
        {{4, 0, 0, 2}, {4, 0, 0, 1}, true},     {{4, 0, 0, 1}, {4, 0, 0, 2}, false},
        {{4, 1, 0, 0}, {4, 0, 9, 9}, true},     {{4, 0, 9, 9}, {4, 1, 0, 0}, false},
        {{4, 0, 0, 1}, {4, 0, 0, 1}, false},    {{5, 0, 0, 0}, {4, 65535, 65535, 65535}, true},
        {{4, 0, 0, 40000}, {4, 0, 0, 1}, true}, {{1, 0, 40000, 0}, {1, 0, 2, 9}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.greater, IsGreaterVersion(c.a, c.b))
            << c.a.major << "." << c.a.minor << "." << c.a.third << "." << c.a.fourth << " vs "
            << c.b.major << "." << c.b.minor << "." << c.b.third << "." << c.b.fourth;
    }
}

TEST(ShouldReplaceTest, DecidesByVersionsThenByTimes) {
    const long long older = 800000000;  // 1995
    const long long newer = 900000000;  // 1998
    struct Case {
        const char* existing;
        long long existingTime;
        const char* fresh;
        long long freshTime;
        bool replace;
    } cases[] = {
        // Both versioned: the versions decide, whatever the times say.
        {"4_0_0_1", newer, "4_0_0_2", older, true},
        {"4_0_0_2", older, "4_0_0_1", newer, false},
        {"4_1_0_0", older, "4_0_9_9", newer, false},
        {"4_0_9_9", newer, "4_1_0_0", older, true},
        {"4_0_0_1", older, "4_0_0_1", newer, false},
        {"4_0_0_1", newer, "4_0_0_40000", older, true},
        // One side versioned: that side wins.
        {"none", older, "4_0_0_1", older, true},
        {"4_0_0_1", older, "none", newer, false},
        // Neither: the existing file must be strictly older.
        {"none", older, "none", older, false},
        {"none", older, "none", newer, true},
        {"none", newer, "none", older, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, removed with its copies at the end of the pass, lets the
        // same two file names be used again.
        Folder folder;
        std::string existing = folder.Place(Fixture(c.existing), "existing.dll", c.existingTime);
        // The fresh copy's name has no extension, so the decision cannot lean on the name to find
        // a version.
        std::string fresh = folder.Place(Fixture(c.fresh), "0a1b2c3d", c.freshTime);
        EXPECT_EQ(c.replace, ShouldReplace(existing.c_str(), fresh.c_str()))
            << "existing " << c.existing << " at " << c.existingTime << ", fresh " << c.fresh
            << " at " << c.freshTime;
    }
}

TEST(ShouldReplaceTest, ADamagedCopyGoesUnlessItsVersionIsNewer) {
    // A repair's existing copy is known to be damaged: its time says nothing, a newer version
    // resource keeps it.
    const long long older = 800000000;
    const long long newer = 900000000;
    struct Case {
        const char* existing;
        const char* fresh;
        bool replace;
    } cases[] = {
        // The damaged copy is the newer by time, or neither has a version.
        {"none", "none", true},
        {"none", "4_0_0_1", true},
        // Another program's versioned file holds the name.
        {"4_0_0_1", "none", false},
        {"4_0_0_1", "4_0_0_1", true},
        {"4_0_0_1", "4_0_0_2", true},
        {"4_0_0_2", "4_0_0_1", false},
    };
    for (const Case& c : cases) {
        Folder folder;
        // The existing copy is the newer by time in all cases. The ordinary decision would
        // therefore keep it when neither file has a version, and also when the versions are equal;
        // here both cases replace it.
        std::string existing = folder.Place(Fixture(c.existing), "existing.dll", newer);
        std::string fresh = folder.Place(Fixture(c.fresh), "0a1b2c3d", older);
        EXPECT_EQ(c.replace, ShouldReplaceDamaged(existing.c_str(), fresh.c_str()))
            << "existing " << c.existing << ", fresh " << c.fresh;
    }
}

bool PlantedDllWasLoaded() {
    // With no buffer the call returns the size the value needs, or 0 when the variable is not set.
    // The environment belongs to one process, so a load in the child program below does not show
    // here.
    return GetEnvironmentVariableA("TANDRIL_PLANTED_VERSION_DLL", nullptr, 0) != 0;
}

TEST(PlantedVersionDllTest, VersionInfoUsesTheSystemDirectoryLibrary) {
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES == GetFileAttributesA(Beside("version.dll").c_str()), false)
        << "the planted version.dll must lie beside the test program";
    VersionInfo info;
    ASSERT_TRUE(info.Load(Fixture("4_0_0_1").c_str()));
    EXPECT_FALSE(PlantedDllWasLoaded());

    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, sizeof system);
    char loaded[MAX_PATH] = "";
    // Looks the module up among those already loaded and loads nothing itself, so a null result
    // would mean that reading the version had not left the library in the process.
    HMODULE module = GetModuleHandleA("version.dll");
    ASSERT_NE(nullptr, module);
    GetModuleFileNameA(module, loaded, sizeof loaded);
    // The compare ignores case because the two calls may spell the same path differently.
    EXPECT_EQ(0, lstrcmpiA((std::string(system, length) + "\\version.dll").c_str(), loaded));
}

TEST(PlantedVersionDllTest, AProgramThatImportsVersionDllLoadsThePlantedOne) {
    // Shows that the plant works: the same DLL is taken by a plain import.
    std::string command = "\"" + Beside("static_version_import.exe") + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    // The wait is limited to 30 seconds. A child still running then reports the code 259, so the
    // test fails at the last check instead of hanging.
    WaitForSingleObject(process.hProcess, 30000);
    // A start value other than 0 makes the test fail too if the exit code cannot be read.
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(0u, code);
}

}  // namespace
