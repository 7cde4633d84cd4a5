/*
 * Lends a codec its source and destination for the length of one expansion and passes the codec's
 * reads and writes on to them.
 */
#include "archive/stream_codec.h"

#include "archive/checked_file.h"

unsigned char StreamCodec::ReadByte() {
    unsigned char byte = 0;
    ReadBlock(&byte, 1);
    return byte;
}

unsigned StreamCodec::ReadBlock(void* buffer, unsigned count) {
    return source_->Read(buffer, count);
}

void StreamCodec::WriteBlock(const void* buffer, unsigned count) {
    destination_->Write(buffer, count);
}

void StreamCodec::Expand(CheckedFile* source, CheckedFile* destination, std::uint32_t storedSize,
                         std::uint32_t expandedSize) {
    source_ = source;
    destination_ = destination;
    try {
        DoExpand(storedSize, expandedSize);
    } catch (...) {
        // Neither file is owned, so a failure must not leave pointers behind either; the exception
        // then goes on unchanged.
        source_ = nullptr;
        destination_ = nullptr;
        throw;
    }
    source_ = nullptr;
    destination_ = nullptr;
}
