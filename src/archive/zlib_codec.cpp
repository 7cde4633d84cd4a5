#include "archive/zlib_codec.h"

#include <cerrno>
#include <cstring>

#include "errors/setup_exceptions.h"
#include "toolkit/exceptions.h"

ZLibCodec::ZLibCodec()
    : stream_(new z_stream),
      input_(new unsigned char[kInputSize]),
      output_(new unsigned char[kOutputSize]) {
    std::memset(stream_.get(), 0, sizeof(z_stream));
}

ZLibCodec::~ZLibCodec() {
    if (streamOpen_) inflateEnd(stream_.get());
}

void ZLibCodec::MapZLibResult(int result) {
    switch (result) {
        case Z_OK:
        case Z_STREAM_END:
            return;
        case Z_ERRNO:
            CFileException::ThrowErrno(errno);
        case Z_STREAM_ERROR:
            throw new CZLibException(CZLibException::streamError);
        case Z_DATA_ERROR:
            throw new CZLibException(CZLibException::dataError);
        case Z_MEM_ERROR:
            AfxThrowMemoryException();
        case Z_BUF_ERROR:
            throw new CZLibException(CZLibException::bufferError);
        default:
            throw new CZLibException(CZLibException::unknownError);
    }
}

void ZLibCodec::DoExpand(std::uint32_t storedSize, std::uint32_t expandedSize) {
    z_stream& z = *stream_;
    std::memset(&z, 0, sizeof z);
    z.opaque = this;
    MapZLibResult(inflateInit(&z));
    streamOpen_ = true;

    z.next_in = input_.get();
    z.avail_in = 0;
    std::uint32_t inputTotal = 0;
    z.next_out = output_.get();
    z.avail_out = kOutputSize;
    while (static_cast<std::uint32_t>(z.total_out) != expandedSize) {
        if (z.avail_in == 0) {
            std::uint32_t n = storedSize - inputTotal;
            if (n >= kInputSize) n = kInputSize;
            z.avail_in = ReadBlock(input_.get(), n);
            z.next_in = input_.get();
            inputTotal += z.avail_in;
        }
        if (z.avail_out == 0) {
            WriteBlock(output_.get(), kOutputSize);
            z.next_out = output_.get();
            z.avail_out = kOutputSize;
        }
        int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        MapZLibResult(result);
    }
    WriteBlock(output_.get(), kOutputSize - z.avail_out);
    streamOpen_ = false;
    MapZLibResult(inflateEnd(&z));
}
