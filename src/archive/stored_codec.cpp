/*
 * Copies a member's stored bytes unchanged from source to destination, one buffer at a time.
 */
#include "archive/stored_codec.h"

#include "toolkit/exceptions.h"

void StoredCodec::DoExpand(std::uint32_t storedSize, std::uint32_t) {
    std::uint32_t remaining = storedSize;
    while (remaining > 0) {
        unsigned n = remaining < kBufferSize ? remaining : kBufferSize;
        unsigned got = ReadBlock(buffer_.get(), n);
        if (got == 0) CFileException::Throw(CFileException::endOfFile);
        WriteBlock(buffer_.get(), got);
        // Subtracting the delivered count lets short reads go on: 5000 left, 4096 got, 904 remain.
        remaining -= got;
    }
}
