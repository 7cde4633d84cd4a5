/*
 * Tests the registry key wrapper, and the string and number values built on it, against the real
 * registry under HKEY_CURRENT_USER. Starting data is mostly planted with the support helpers,
 * which accept any type and byte count, and results are often read back the same way, so the
 * classes are not checked only against themselves. Calls report success as a bool and keep the
 * system's status for GetLastError. A failed query leaves the caller's variable as it was.
 */
#include <gtest/gtest.h>

#include "register/registry_key.h"
#include "register/registry_value.h"
#include "registry_test_support.h"

using namespace registry_test;

namespace {

class RegistryTest : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, and also clears away what a value object wrote from its
    // destructor inside the test.
    void TearDown() override { DeleteTree(HKEY_CURRENT_USER, key_); }

    // Writes exactly the bytes given and adds no terminating zero, so callers include it in the
    // count when they want one. This makes unterminated and empty strings possible.
    void Write(const char* name, DWORD type, const std::string& bytes) {
        WriteValue(HKEY_CURRENT_USER, key_, name, type, bytes.data(),
                   static_cast<DWORD>(bytes.size()));
    }
    void WriteDword(const char* name, DWORD number) {
        WriteValue(HKEY_CURRENT_USER, key_, name, REG_DWORD, &number, sizeof number);
    }

    // Built from the running test's name, so that tests do not see each other's values. The
    // initialiser runs while the fixture is constructed, when the current test is already known.
    const std::string key_ =
        UniqueKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(RegistryTest, KeyOperationsKeepTheirStatus) {
    RegistryKey key;
    EXPECT_TRUE(key.Close()) << "closing without a handle succeeds without a call";
    // Open does not create a missing key; Create below does.
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, key_.c_str(), KEY_ALL_ACCESS));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.GetLastError());
    EXPECT_FALSE(key.IsOpen());

    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, key_.c_str(), nullptr, KEY_ALL_ACCESS));
    EXPECT_EQ(ERROR_SUCCESS, key.GetLastError());
    ASSERT_TRUE(key.SetString("Text", "C:\\APPS\\TOOL"));
    ASSERT_TRUE(key.SetDword("Number", 0x12345678));
    EXPECT_TRUE(key.Close());
    EXPECT_FALSE(key.IsOpen());

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(ReadValue(HKEY_CURRENT_USER, key_, "Text", &type, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(std::string("C:\\APPS\\TOOL", 13), bytes) << "the zero byte is counted";

    // The same object is opened again after Close, so one wrapper can serve several handles in
    // turn.
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, key_.c_str(), KEY_ALL_ACCESS));
    std::string text;
    DWORD number = 0;
    EXPECT_TRUE(key.QueryString("Text", &text));
    EXPECT_EQ("C:\\APPS\\TOOL", text);
    EXPECT_TRUE(key.QueryDword("Number", &number));
    EXPECT_EQ(0x12345678u, number);

    EXPECT_TRUE(key.DeleteValue("Text"));
    // The first call removed the value, so the second reports that it was not found.
    EXPECT_FALSE(key.DeleteValue("Text"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.GetLastError());
    EXPECT_FALSE(key.QueryString("Text", &text));
    EXPECT_EQ("C:\\APPS\\TOOL", text) << "a failed query leaves the text";
    // Closed before the deletion, because Windows keeps a deleted key around until its last handle
    // is closed.
    key.Close();

    RegistryKey deleter;
    EXPECT_TRUE(deleter.DeleteKey(HKEY_CURRENT_USER, key_.c_str()));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key_));
    // The key is gone by now, so the same call has to fail and leave a status other than success.
    EXPECT_FALSE(deleter.DeleteKey(HKEY_CURRENT_USER, key_.c_str()));
    EXPECT_NE(ERROR_SUCCESS, deleter.GetLastError());
}

TEST_F(RegistryTest, QueriesRefuseOtherTypesAndOversizedNumbers) {
    WriteDword("Number", 7);
    // Length 2 takes in the literal's terminating zero.
    Write("Text", REG_SZ, std::string("7", 2));
    Write("Expand", REG_EXPAND_SZ, std::string("%TEMP%", 7));
    Write("Wide", REG_BINARY, std::string(8, '\x01'));
    Write("Short", REG_BINARY, std::string(4, '\x01'));

    RegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, key_.c_str(), KEY_ALL_ACCESS));
    std::string text = "kept";
    DWORD number = 99;
    EXPECT_FALSE(key.QueryString("Number", &text));
    EXPECT_EQ(ERROR_DATATYPE_MISMATCH, key.GetLastError());
    // Expandable text is refused as another type, neither expanded nor returned raw.
    EXPECT_FALSE(key.QueryString("Expand", &text));
    EXPECT_EQ(ERROR_DATATYPE_MISMATCH, key.GetLastError());
    EXPECT_EQ("kept", text);

    EXPECT_FALSE(key.QueryDword("Text", &number));
    EXPECT_EQ(ERROR_DATATYPE_MISMATCH, key.GetLastError());
    // The size matches a DWORD, so the type check alone can catch this one.
    EXPECT_FALSE(key.QueryDword("Short", &number));
    EXPECT_EQ(ERROR_DATATYPE_MISMATCH, key.GetLastError()) << "four bytes of another type";
    // Eight bytes do not fit the four-byte target, so the registry call fails first and its status
    // is passed on in place of a type mismatch.
    EXPECT_FALSE(key.QueryDword("Wide", &number));
    EXPECT_EQ(ERROR_MORE_DATA, key.GetLastError()) << "the registry's own status";
    // One check after three failed queries shows that none of them wrote to the number.
    EXPECT_EQ(99u, number);
}

TEST_F(RegistryTest, StringEndsAtItsFirstZeroOrAtTheDataEnd) {
    // Six bytes with no zero at all: the query has to end the text at the data size.
    Write("Unterminated", REG_SZ, "ABCDEF");
    // The explicit length keeps the inner zero. The query stops there, so "CD" is not returned.
    Write("Embedded", REG_SZ, std::string("AB\0CD\0", 6));
    Write("Empty", REG_SZ, std::string());

    RegistryKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, key_.c_str(), KEY_ALL_ACCESS));
    std::string text;
    EXPECT_TRUE(key.QueryString("Unterminated", &text));
    EXPECT_EQ("ABCDEF", text);
    EXPECT_TRUE(key.QueryString("Embedded", &text));
    EXPECT_EQ("AB", text);
    // No data at all still counts as a successful read of an empty text.
    EXPECT_TRUE(key.QueryString("Empty", &text));
    EXPECT_EQ("", text);
}

TEST_F(RegistryTest, StringValueLoadsSavesAndWritesOnDestroy) {
    {
        // The two flags are load at construction and write on destroy. The missing key leaves the
        // default in place, and nothing is created until the destructor saves.
        RegistryStringValue value(HKEY_CURRENT_USER, key_, "Name", "default", true, true);
        EXPECT_EQ("default", value.Value()) << "missing key";
        EXPECT_FALSE(value.IsOpen());
        value.Set("first");
        EXPECT_TRUE(value.IsDirty());
    }
    EXPECT_EQ("first", ReadString(HKEY_CURRENT_USER, key_, "Name")) << "saved on destroy, key made";

    {
        RegistryStringValue value(HKEY_CURRENT_USER, key_, "Name", "default", true, false);
        EXPECT_EQ("first", value.Value());
        value.Set("not written");
    }
    EXPECT_EQ("first", ReadString(HKEY_CURRENT_USER, key_, "Name")) << "write on destroy off";

    {
        RegistryStringValue value(HKEY_CURRENT_USER, key_, "Name", "default", true, true);
        // Changes the value behind the object's back. The object holds "first" but was not set, so
        // its destructor must not write over this. The size is 7 characters plus the zero.
        WriteValue(HKEY_CURRENT_USER, key_, "Name", REG_SZ, "outside", 8);
    }
    EXPECT_EQ("outside", ReadString(HKEY_CURRENT_USER, key_, "Name")) << "clean value not written";

    RegistryStringValue value(HKEY_CURRENT_USER, key_, "Name", "", false, false);
    EXPECT_FALSE(value.IsOpen()) << "not loaded at construction";
    // The argument is the default for a failed load; here the value exists, so "x" is not used.
    EXPECT_TRUE(value.Load("x"));
    EXPECT_EQ("outside", value.Value());
    value.Set("saved");
    EXPECT_TRUE(value.Save());
    // Saving clears the dirty mark, so there is no change left to write.
    EXPECT_FALSE(value.IsDirty());
    EXPECT_EQ("saved", ReadString(HKEY_CURRENT_USER, key_, "Name"));
}

TEST_F(RegistryTest, ValueOfAnotherTypeKeepsTheDefaultAndIsReplacedOnSave) {
    WriteDword("Name", 5);
    {
        RegistryStringValue value(HKEY_CURRENT_USER, key_, "Name", "default", false, true);
        // The key opens but the value is a number, so the load fails and falls back to the default
        // passed in.
        EXPECT_FALSE(value.Load("default"));
        EXPECT_EQ(ERROR_DATATYPE_MISMATCH, value.GetLastError());
        EXPECT_EQ("default", value.Value());
        EXPECT_TRUE(value.IsOpen()) << "an opened key stays open";
        // Makes the value dirty, so the destructor writes it as text over the number in spite of
        // the failed load.
        value.Set("text");
    }
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(ReadValue(HKEY_CURRENT_USER, key_, "Name", &type, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(std::string("text", 5), bytes);
}

TEST_F(RegistryTest, DwordValueLoadsAndSaves) {
    RegistryDwordValue missing(HKEY_CURRENT_USER, key_, "Count", 42, true, true);
    EXPECT_EQ(42u, missing.Value());
    // No Set came before this, so what gets written is the default, 42.
    EXPECT_TRUE(missing.Save()) << "creates the key";
    missing.Close();

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(ReadValue(HKEY_CURRENT_USER, key_, "Count", &type, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    // 42 is 0x2a, stored low byte first in four bytes. The length is given because the zeros would
    // otherwise end the literal after one byte.
    EXPECT_EQ(std::string("\x2a\0\0\0", 4), bytes);

    Write("Text", REG_SZ, std::string("9", 2));
    // The text "9" is not converted to a number: the type mismatch leaves the default 0.
    RegistryDwordValue text(HKEY_CURRENT_USER, key_, "Text", 0, true, true);
    EXPECT_EQ(0u, text.Value());
    EXPECT_EQ(ERROR_DATATYPE_MISMATCH, text.GetLastError());
}

}  // namespace
