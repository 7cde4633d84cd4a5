// The toolkit's file classes: CFile (an open platform file) and CStdioFile (the same with a read
// and a write buffer). Failures throw CFileException with the cause of the platform error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "os/os.h"
#include "toolkit/runtime_class.h"

class CFileException;

struct CFileStatus {
    std::int64_t m_mtime = 0;  // last-write time, seconds since 1970-01-01 UTC
    std::uint64_t m_size = 0;
    std::uint8_t m_attribute = 0;
    std::string m_szFullName;
};

class CFile : public CObject {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
        // Our own flag: with modeCreate, fail when the file exists (never open over another file).
        modeCreateNew = 0x10000,
    };

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; false (and *error filled when given) on failure.
    virtual bool Open(const char* fileName, unsigned openFlags, CFileException* error = nullptr);
    // Returns the bytes read, fewer only at the end of the file; throws on a read error.
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);
    virtual void Flush() {}
    // Closes the file; throws when the close (or a final flush) fails.
    virtual void Close();
    // Closes the file without throwing.
    virtual void Abort();

    bool IsOpen() const { return m_hFile != os::kNoFile; }
    const std::string& GetFilePath() const { return m_strFileName; }
    // Renames the open file through its handle (os::RenameOpenFile); when that works the file
    // stays open under its new name.
    os::RenameResult RenameOpen(const std::string& newPath);
    // True when the open file has the attribute bits SetStatus would give it for `attributes`.
    bool HasAttributes(std::uint8_t attributes) const;

    // File status by name. GetStatus answers false for a file that cannot be examined.
    static bool GetStatus(const char* fileName, CFileStatus& status);
    // Sets the last-write time and the attribute bits; throws CFileException on failure.
    static void SetStatus(const char* fileName, const CFileStatus& status);

  protected:
    unsigned RawFileRead(void* buffer, unsigned count);
    void RawFileWrite(const void* buffer, unsigned count);

    os::FileHandle m_hFile = os::kNoFile;
    std::string m_strFileName;
};

class CStdioFile : public CFile {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    CStdioFile();
    ~CStdioFile() override;

    bool Open(const char* fileName, unsigned openFlags, CFileException* error = nullptr) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    // The final flush, then the last-write time set through the handle; the file stays open.
    // Throws as Close, or CFileException when the time cannot be set (the file is then closed).
    void FinishWithTime(std::int64_t modified);
    // FinishWithTime, then Close: the closed file has the time without a call by name.
    void CloseWithTime(std::int64_t modified);
    // The position in the file that the next Read or Write starts at, buffering aside.
    std::uint64_t GetPosition() const { return m_position; }
    // Moves to `offset` bytes from the file's start: what waits to be written goes first, and what
    // was read ahead is dropped. Throws CFileException when the move fails.
    void Seek(std::uint64_t offset);

  private:
    static constexpr unsigned kBufferSize = 64 * 1024;
    std::unique_ptr<unsigned char[]> m_buffer;
    unsigned m_readPos = 0;    // next unread byte of the read buffer
    unsigned m_readEnd = 0;    // end of the valid bytes of the read buffer
    unsigned m_writeFill = 0;  // bytes waiting in the write buffer
    std::uint64_t m_position = 0;
};
