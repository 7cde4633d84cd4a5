/*
 * Checks SharedDllCount against the value that really lies under the shared DLLs key. A test
 * writes a starting value or leaves it missing, runs Install or Remove, and compares the outcome
 * through Stored, which reads the registry without the class under test. The fixture's path_
 * serves as value name throughout, so the counts of other DLLs are not touched.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "register/shared_dll_count.h"

namespace {

// Value names unique to this process, removed at the end of each test.
class SharedDllCountTest : public ::testing::Test {
  protected:
    void TearDown() override {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_ALL_ACCESS, &key) == 0) {
            // The result is ignored because several tests end with the value already deleted.
            RegDeleteValueA(key, path_.c_str());
            RegCloseKey(key);
        }
    }

    void Write(DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        // A failed assertion here leaves only Write, and the test itself goes on.
        ASSERT_EQ(0, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &key, nullptr));
        RegSetValueExA(key, path_.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    void WriteCount(DWORD count) { Write(REG_DWORD, &count, sizeof count); }

    // The stored count, or -1 when the value is missing, or -2 when it is not a REG_DWORD.
    long long Stored() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_READ, &key) != 0) return -1;
        DWORD type = 0;
        DWORD count = 0;
        // On entry this is the room in count: a value of more than four bytes fails the query and
        // reads as missing.
        DWORD size = sizeof count;
        LONG status = RegQueryValueExA(key, path_.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(&count), &size);
        RegCloseKey(key);
        if (status != 0) return -1;
        return type == REG_DWORD ? count : -2;
    }

    void Install() {
        // A new object for each call carries no state from one install to the next, so the count
        // has to pass through the registry.
        SharedDllCount count(path_);
        count.Increment();
    }
    void Remove() {
        SharedDllCount count(path_);
        count.Decrement();
    }

    // Evaluated when the fixture is built, at which time the running test's name is already known.
    const std::string path_ =
        "C:\\WINDOWS\\SYSTEM\\TANDRIL-TEST-" + std::to_string(GetCurrentProcessId()) + "-" +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".DLL";
};

TEST_F(SharedDllCountTest, InstallRaisesAndRemovalLowersAnExistingCount) {
    WriteCount(3);
    Install();
    EXPECT_EQ(4, Stored());
    Remove();
    EXPECT_EQ(3, Stored());
}

TEST_F(SharedDllCountTest, MissingCountIsCreatedAsOneAndDeletedAtZero) {
    ASSERT_EQ(-1, Stored());
    {
        // The count goes from missing to 1 here, then to 2, back to 1, and is deleted on the way
        // to 0. The last Remove finds nothing to lower.
        SharedDllCount count(path_);
        EXPECT_FALSE(count.IsInUse());
        count.Increment();
        EXPECT_TRUE(count.IsInUse());
    }
    EXPECT_EQ(1, Stored());
    Install();
    EXPECT_EQ(2, Stored()) << "a second install counts again";
    Remove();
    Remove();
    EXPECT_EQ(-1, Stored()) << "deleted when it reaches 0";
    Remove();
    EXPECT_EQ(-1, Stored()) << "a removal never creates the count";
}

TEST_F(SharedDllCountTest, CountStoredAsTextReadsAsZeroAndBecomesADword) {
    // Two bytes: the digit and its terminating zero.
    Write(REG_SZ, "5", 2);
    {
        SharedDllCount count(path_);
        // Had the text been parsed, the count would be in use at 5 and end as 6 rather than 1.
        EXPECT_FALSE(count.IsInUse());
        count.Increment();
    }
    EXPECT_EQ(1, Stored());
}

TEST_F(SharedDllCountTest, ZeroCountIsDeleted) {
    // Lowering a DWORD of 0 by one would wrap to 4294967295, so this case needs its own check.
    WriteCount(0);
    Remove();
    EXPECT_EQ(-1, Stored());
}

}  // namespace
