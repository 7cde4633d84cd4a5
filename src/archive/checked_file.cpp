/*
 * Adds counting, block stops and a running CRC to plain stdio access. Read loops until the request
 * is met or OnShortRead ends it, so an override that opens more data and answers goOn makes
 * several files read as one stream.
 */
#include "archive/checked_file.h"

#include "archive/entry_crc.h"
#include "toolkit/exceptions.h"

const CRuntimeClass CheckedFile::runtimeClass{"CheckedFile", &SetupFile::runtimeClass};

unsigned CheckedFile::Read(void* buffer, unsigned count) {
    auto* out = static_cast<unsigned char*>(buffer);
    unsigned got = 0;
    while (got < count) {
        unsigned chunk = count - got;
        if (blockSize_ > 0) {
            auto block = static_cast<std::uint32_t>(blockSize_);
            // With blocks of 100 and 250 bytes already read, 50 remain to the boundary.
            std::uint32_t toBoundary = block - static_cast<std::uint32_t>(readCount_) % block;
            if (chunk > toBoundary) chunk = toBoundary;
        }
        unsigned r = IsOpen() ? CStdioFile::Read(out + got, chunk) : 0;
        got += r;
        readCount_ += static_cast<std::int32_t>(r);
        // Testing r > 0 keeps an empty read from calling the hook again at the same boundary.
        if (blockSize_ > 0 && r > 0 && readCount_ % blockSize_ == 0 && !OnBlockBoundary())
            AfxThrowUserException();
        if (r < chunk && OnShortRead() != goOn) break;
    }
    return got;
}

void CheckedFile::Write(const void* buffer, unsigned count) {
    crc_ = UpdateEntryCrc(crc_, buffer, count);
    CStdioFile::Write(buffer, count);
    writeCount_ += static_cast<std::int32_t>(count);
}

unsigned CheckedFile::RawRead(void* buffer, unsigned count) {
    return CStdioFile::Read(buffer, count);
}
