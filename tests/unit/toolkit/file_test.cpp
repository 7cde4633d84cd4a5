/*
 * Exercises file reading, writing, opening, status and closing against real files in a TempDir
 * that each test creates for itself. Paths come from the folder's operator/, so the same names
 * work natively and on Windows. Results are checked by reading the file or its status back, not by
 * trusting the call that wrote them. Failures arrive in two ways: Open fills in an exception
 * object supplied by the caller, while SetStatus throws a pointer that the catcher must delete.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"
#include "toolkit/exceptions.h"
#include "toolkit/file.h"

namespace {

// Expects the open to fail and returns the cause that Open left in `error`; nothing is thrown on
// this path.
int CauseOfFailedOpen(const std::string& path, unsigned flags) {
    CStdioFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), flags, &error));
    return error.m_cause;
}

}  // namespace

TEST(StdioFile, WritesAndReadsBackInPiecesOfAnySize) {
    TempDir dir;
    std::string bytes;
    // i * 7 alone would repeat every 256 bytes. The i / 300 term shifts the pattern by one every
    // 300 bytes, so a block that is lost, doubled or swapped shows up in the comparison.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7 + i / 300);
    {
        CStdioFile out;
        ASSERT_TRUE(out.Open((dir / "DATA.BIN").c_str(),
                             CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
        size_t pos = 0;
        // The pieces add up to 74446 bytes, so the write after the loop carries the remaining
        // 125554. Tiny and very large pieces alternate to mix writes that fit a buffer with writes
        // that do not.
        for (unsigned piece : {1u, 346u, 4096u, 70000u, 3u}) {
            out.Write(bytes.data() + pos, piece);
            pos += piece;
        }
        out.Write(bytes.data() + pos, static_cast<unsigned>(bytes.size() - pos));
        out.Close();
    }
    CStdioFile in;
    ASSERT_TRUE(in.Open((dir / "DATA.BIN").c_str(), CFile::modeRead | CFile::shareDenyNone));
    std::string back;
    std::vector<char> buffer(100000);
    // The first five reads take 104450 bytes. The sixth asks for 100000 but gets the last 95550,
    // and the seventh gets 0.
    for (unsigned piece : {8u, 346u, 1u, 4096u, 99999u, 100000u, 100000u}) {
        unsigned got = in.Read(buffer.data(), piece);
        back.append(buffer.data(), got);
    }
    EXPECT_EQ(back.size(), bytes.size());
    // A plain boolean check, so a mismatch does not print both 200000-byte strings.
    EXPECT_TRUE(back == bytes);
    // Reading at the end of the file returns 0 and does not throw.
    EXPECT_EQ(in.Read(buffer.data(), 10), 0u);
}

TEST(StdioFile, FailedOpensCarryTheirCause) {
    TempDir dir;
    EXPECT_EQ(CauseOfFailedOpen(dir / "MISSING.TXT", CFile::modeRead),
              CFileException::fileNotFound);
    dir.WriteFile("THERE.TXT", "x");
    // With modeCreateNew the file must not exist yet; an existing one is reported as accessDenied.
    EXPECT_EQ(CauseOfFailedOpen(dir / "THERE.TXT",
                                CFile::modeCreate | CFile::modeCreateNew | CFile::modeReadWrite),
              CFileException::accessDenied);
    EXPECT_EQ(dir.ReadFile("THERE.TXT"), "x");  // an exclusive create never truncates
}

TEST(StdioFile, StatusSetsTimeAndReadOnlyBit) {
    TempDir dir;
    dir.WriteFile("STAMP.TXT", "hello");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus((dir / "STAMP.TXT").c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    status.m_mtime = 820454400;  // 1996-01-01 00:00:00 UTC
    status.m_attribute = 0x01 | 0x20;
    // One call has to apply both the time and the read-only bit. The file stays read-only until
    // the TempDir destructor makes it writable for removal.
    CFile::SetStatus((dir / "STAMP.TXT").c_str(), status);
    CFileStatus again;
    ASSERT_TRUE(CFile::GetStatus((dir / "STAMP.TXT").c_str(), again));
    EXPECT_EQ(again.m_mtime, 820454400);
    EXPECT_EQ(again.m_attribute & 0x01, 0x01);
    EXPECT_FALSE(CFile::GetStatus((dir / "NONE.TXT").c_str(), again));
    try {
        CFile::SetStatus((dir / "NONE.TXT").c_str(), status);
        // Reached only if SetStatus returns normally.
        ADD_FAILURE() << "SetStatus of a missing file must throw";
    } catch (CException* e) {
        EXPECT_EQ(static_cast<CFileException*>(e)->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST(StdioFile, CloseWithTimeStampsAfterTheLastBytes) {
    TempDir dir;
    std::string bytes(70000, 'q');
    CStdioFile out;
    ASSERT_TRUE(out.Open((dir / "OUT.BIN").c_str(),
                         CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    out.Write(bytes.data(), 100);  // still in the write buffer at the close
    out.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    // The time has to be set after the buffered bytes are flushed, since a later write would
    // replace it with the current time. The size of 70100 below shows that both writes, 100 and
    // 70000 bytes, reached the file.
    out.CloseWithTime(820454400);
    EXPECT_FALSE(out.IsOpen());
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus((dir / "OUT.BIN").c_str(), status));
    EXPECT_EQ(status.m_mtime, 820454400);
    EXPECT_EQ(status.m_size, 70100u);
}

TEST(StdioFile, StatusWritesOnlyWhatDiffersAndEndsTheSame) {
    TempDir dir;
    std::string path = dir / "PART.TXT";
    dir.WriteFile("PART.TXT", "x");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    // The time already in place, the read-only bit still to be set.
    status.m_mtime = 820454400;
    status.m_attribute = 0x20;
    CFile::SetStatus(path.c_str(), status);
    // Same time as before; only the lowest bit changes, from 0x20 to 0x21.
    status.m_attribute = 0x21;
    CFile::SetStatus(path.c_str(), status);
    CFileStatus again;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), again));
    EXPECT_EQ(again.m_mtime, 820454400);
    EXPECT_EQ(again.m_attribute & 0x01, 0x01);
    // A read-only file given another time and no read-only bit.
    status.m_mtime = 946684800;  // 2000-01-01 00:00:00 UTC
    status.m_attribute = 0x20;
    // The file is read-only when this call starts, and both its time and its bit have to change.
    CFile::SetStatus(path.c_str(), status);
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), again));
    EXPECT_EQ(again.m_mtime, 946684800);
    EXPECT_EQ(again.m_attribute & 0x01, 0);
    // Read-only with another time: the time is written through the cleared bit, which comes back.
    status.m_mtime = 820454400;
    status.m_attribute = 0x01;
    CFile::SetStatus(path.c_str(), status);
    status.m_mtime = 946684800;
    // Only the time differs from the call before, so the bit must end up set although the file was
    // read-only at the start.
    CFile::SetStatus(path.c_str(), status);
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), again));
    EXPECT_EQ(again.m_mtime, 946684800);
    EXPECT_EQ(again.m_attribute & 0x01, 0x01);
}

namespace {

// A file whose Abort means something else than closing, as an archive reader's does.
class KeepOpenOnAbort : public CStdioFile {
  public:
    // Only counts the call and closes nothing, so a reopen that relied on Abort would leave the
    // first file open.
    void Abort() override { abortCalls++; }
    int abortCalls = 0;
};

}  // namespace

TEST(StdioFile, ReopeningClosesTheFileWithoutTheDerivedAbort) {
    TempDir dir;
    dir.WriteFile("FIRST.TXT", "1");
    dir.WriteFile("SECOND.TXT", "2");
    KeepOpenOnAbort file;
    ASSERT_TRUE(file.Open((dir / "FIRST.TXT").c_str(), CFile::modeRead));
    // Opening over an open file has to close the first one by itself, without going through the
    // virtual Abort.
    ASSERT_TRUE(file.Open((dir / "SECOND.TXT").c_str(), CFile::modeRead));
    EXPECT_EQ(file.abortCalls, 0);
    char byte = 0;
    // The byte '2' shows that the object now reads the second file.
    EXPECT_EQ(file.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, '2');
    file.Close();
}
