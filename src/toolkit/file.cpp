/*
 * Wraps an os:: file handle with errors reported as exceptions, and layers one 64 KB buffer over
 * it for small reads and writes. CFile passes Read and Write straight to RawFileRead and
 * RawFileWrite; CStdioFile ends in the same two calls but goes through m_buffer when the amount is
 * small. That buffer serves both directions, so a read first flushes waiting bytes and a write
 * drops what was read ahead. Waiting bytes survive only if Flush runs, as it does in Close; Abort
 * and the destructor discard them.
 */
#include "toolkit/file.h"

#include <cstring>

#include "toolkit/exceptions.h"

const CRuntimeClass CFile::runtimeClass{"CFile", &CObject::runtimeClass};
const CRuntimeClass CStdioFile::runtimeClass{"CStdioFile", &CFile::runtimeClass};

namespace {

int PlatformErrorToCause(os::ErrorCode error) {
#ifdef _WIN32
    return CFileException::OsErrorToCause(error);
#else
    return CFileException::ErrnoToCause(static_cast<int>(error));
#endif
}

[[noreturn]] void ThrowPlatformError(os::ErrorCode error, const std::string& fileName) {
    // Thrown as a pointer to a heap object, to match the handlers that catch CException*; a bare
    // rethrow passes on the same object, and the final handler has to delete it.
    throw new CFileException(PlatformErrorToCause(error), error, fileName.c_str());
}

}  // namespace

CFile::~CFile() {
    // The derived part is already destroyed here, so this resolves to CFile::Abort even for a
    // derived object.
    if (IsOpen()) Abort();
}

bool CFile::Open(const char* fileName, unsigned openFlags, CFileException* error) {
    // Closes an open file itself: a derived class's Abort may mean something else (a reader's
    // Abort cancels its codec and leaves the file open).
    if (IsOpen()) CFile::Abort();
    os::OpenMode mode = os::OpenMode::ReadShared;
    // Only modeCreate and modeCreateNew influence the mode, and modeCreateNew counts only together
    // with modeCreate; the access and share bits leave the choice at ReadShared.
    if (openFlags & modeCreate)
        mode = (openFlags & modeCreateNew) ? os::OpenMode::CreateExclusive
                                           : os::OpenMode::CreateTruncate;
    os::ErrorCode code = 0;
    os::FileHandle file = os::OpenFile(fileName, mode, &code);
    if (file == os::kNoFile) {
        if (error) {
            error->m_cause = PlatformErrorToCause(code);
            error->m_lOsError = code;
            error->m_strFileName = fileName;
        }
        return false;
    }
    m_hFile = file;
    m_strFileName = fileName;
    return true;
}

os::RenameResult CFile::RenameOpen(const std::string& newPath) {
    if (!IsOpen()) return os::RenameResult::notDone;
    os::RenameResult result = os::RenameOpenFile(m_hFile, newPath.c_str());
    if (result == os::RenameResult::renamed) m_strFileName = newPath;
    return result;
}

bool CFile::HasAttributes(std::uint8_t attributes) const {
    return IsOpen() && os::OpenFileHasAttributes(m_hFile, attributes);
}

unsigned CFile::RawFileRead(void* buffer, unsigned count) {
    if (!IsOpen()) CFileException::Throw(CFileException::invalidFile, m_strFileName.c_str());
    os::ErrorCode code = 0;
    long got = os::ReadFile(m_hFile, buffer, count, &code);
    // A negative count is the failure signal; zero passes through as the end of the file, which
    // ends the loop in CStdioFile::Read.
    if (got < 0) ThrowPlatformError(code, m_strFileName);
    return static_cast<unsigned>(got);
}

void CFile::RawFileWrite(const void* buffer, unsigned count) {
    if (!IsOpen()) CFileException::Throw(CFileException::invalidFile, m_strFileName.c_str());
    os::ErrorCode code = 0;
    if (!os::WriteFile(m_hFile, buffer, count, &code)) ThrowPlatformError(code, m_strFileName);
}

unsigned CFile::Read(void* buffer, unsigned count) {
    return RawFileRead(buffer, count);
}

void CFile::Write(const void* buffer, unsigned count) {
    RawFileWrite(buffer, count);
}

void CFile::Close() {
    if (!IsOpen()) return;
    os::ErrorCode code = 0;
    bool closed = os::CloseFile(m_hFile, &code);
    // The handle is forgotten before the throw, so a failed close is not tried again by the
    // destructor.
    m_hFile = os::kNoFile;
    if (!closed) ThrowPlatformError(code, m_strFileName);
}

void CFile::Abort() {
    if (!IsOpen()) return;
    os::ErrorCode ignored = 0;
    os::CloseFile(m_hFile, &ignored);
    m_hFile = os::kNoFile;
}

bool CFile::GetStatus(const char* fileName, CFileStatus& status) {
    os::FileStatus st;
    os::ErrorCode ignored = 0;
    if (!os::GetFileStatus(fileName, &st, &ignored)) return false;
    status.m_mtime = st.modified;
    status.m_size = st.size;
    status.m_attribute = static_cast<std::uint8_t>(st.attributes & 0xFF);
    status.m_szFullName = fileName;
    return true;
}

void CFile::SetStatus(const char* fileName, const CFileStatus& status) {
    os::ErrorCode code = 0;
    if (!os::SetFileTimeAndAttributes(fileName, status.m_mtime, status.m_attribute, &code))
        ThrowPlatformError(code, fileName);
}

CStdioFile::CStdioFile() : m_buffer(new unsigned char[kBufferSize]) {}

CStdioFile::~CStdioFile() {
    // Bytes still in the write buffer are lost here; an owner that wants them, and wants to hear
    // of a failed write, calls Close first.
    if (IsOpen()) Abort();
}

bool CStdioFile::Open(const char* fileName, unsigned openFlags, CFileException* error) {
    // Bytes waiting for a previously opened file are dropped too, since CFile::Open closes that
    // file without flushing.
    m_readPos = m_readEnd = m_writeFill = 0;
    m_position = 0;
    return CFile::Open(fileName, openFlags, error);
}

unsigned CStdioFile::Read(void* buffer, unsigned count) {
    if (m_writeFill) Flush();
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        if (m_readPos == m_readEnd) {
            // Large reads bypass the buffer; small ones refill it.
            if (count - done >= kBufferSize) {
                unsigned got = RawFileRead(out + done, count - done);
                done += got;
                break;
            }
            // With 10 bytes left in the buffer and 100 requested, the first pass copies 10, then
            // the buffer is refilled and the second pass copies the other 90.
            m_readPos = 0;
            m_readEnd = RawFileRead(m_buffer.get(), kBufferSize);
            if (m_readEnd == 0) break;
        }
        unsigned take = m_readEnd - m_readPos;
        if (take > count - done) take = count - done;
        std::memcpy(out + done, m_buffer.get() + m_readPos, take);
        m_readPos += take;
        done += take;
    }
    m_position += done;
    return done;
}

void CStdioFile::Write(const void* buffer, unsigned count) {
    m_readPos = m_readEnd = 0;
    m_position += count;
    const auto* in = static_cast<const unsigned char*>(buffer);
    // With 60000 bytes waiting, 10000 more would pass 65536, so the 60000 are written first and
    // the 10000 start an empty buffer. Blocks of a full buffer or more then skip the copy.
    if (m_writeFill + count > kBufferSize) {
        Flush();
        if (count >= kBufferSize) {
            RawFileWrite(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_writeFill, in, count);
    m_writeFill += count;
}

void CStdioFile::Flush() {
    if (m_writeFill == 0) return;
    unsigned fill = m_writeFill;
    // Cleared before the write, so that a write that throws is not repeated by a later Flush or
    // Close.
    m_writeFill = 0;
    RawFileWrite(m_buffer.get(), fill);
}

void CStdioFile::Close() {
    if (!IsOpen()) return;
    try {
        Flush();
    } catch (CException*) {
        // The handle is released even when the last bytes cannot be written, and the caller still
        // gets the original exception.
        CFile::Abort();
        throw;
    }
    CFile::Close();
}

void CStdioFile::FinishWithTime(std::int64_t modified) {
    if (!IsOpen()) return;
    os::ErrorCode code = 0;
    try {
        // The flush comes before the time is set, because a later write would move the last-write
        // time again.
        Flush();
        if (!os::SetOpenFileTime(m_hFile, modified, &code)) ThrowPlatformError(code, m_strFileName);
    } catch (CException*) {
        CFile::Abort();
        throw;
    }
}

void CStdioFile::CloseWithTime(std::int64_t modified) {
    FinishWithTime(modified);
    if (IsOpen()) CFile::Close();
}

void CStdioFile::Seek(std::uint64_t offset) {
    Flush();
    m_readPos = m_readEnd = 0;
    os::ErrorCode code = 0;
    if (!IsOpen()) CFileException::Throw(CFileException::invalidFile, m_strFileName.c_str());
    if (!os::SeekFile(m_hFile, offset, &code)) ThrowPlatformError(code, m_strFileName);
    // Updated only after the move succeeded, so a failed seek keeps the old position.
    m_position = offset;
}

void CStdioFile::Abort() {
    m_writeFill = 0;
    m_readPos = m_readEnd = 0;
    CFile::Abort();
}
