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

int ZLibCodec::CheckHeader(unsigned char cmf, unsigned char flg) {
    // zlib's own checks, in its order: the check bits, the method (8, deflate), the window size
    // (at most 32 KiB), then the preset dictionary flag.
    if ((cmf << 8 | flg) % 31 != 0 || (cmf & 0x0F) != Z_DEFLATED || (cmf >> 4) + 8 > MAX_WBITS)
        return Z_DATA_ERROR;
    return (flg & 0x20) ? Z_NEED_DICT : Z_OK;
}

void ZLibCodec::StartStream(bool raw) {
    z_stream& z = *stream_;
    const int windowBits = raw ? -MAX_WBITS : MAX_WBITS;
    if (streamOpen_) {
        MapZLibResult(inflateReset2(&z, windowBits));
        return;
    }
    std::memset(&z, 0, sizeof z);
    z.opaque = this;
    MapZLibResult(inflateInit2(&z, windowBits));
    streamOpen_ = true;
}

std::uint32_t ZLibCodec::ReadHeader(std::uint32_t storedSize) {
    unsigned char header[2];
    unsigned have = 0;
    while (have < 2 && have < storedSize) {
        unsigned got = ReadBlock(header + have, 2 - have);
        if (got == 0) break;
        have += got;
    }
    // A source that runs dry here leaves inflate no progress to make, as it would in the stream.
    if (have < 2) MapZLibResult(Z_BUF_ERROR);
    MapZLibResult(CheckHeader(header[0], header[1]));
    return have;
}

void ZLibCodec::DoExpand(std::uint32_t storedSize, std::uint32_t expandedSize) {
    const bool raw = entryCrc_ != 0;
    StartStream(raw);
    z_stream& z = *stream_;
    std::uint32_t inputTotal = 0;
    if (raw && expandedSize != 0) inputTotal = ReadHeader(storedSize);

    auto readInput = [&] {
        std::uint32_t n = storedSize - inputTotal;
        if (n >= kInputSize) n = kInputSize;
        z.avail_in = ReadBlock(input_.get(), n);
        z.next_in = input_.get();
        inputTotal += z.avail_in;
    };
    z.next_in = input_.get();
    z.avail_in = 0;
    z.next_out = output_.get();
    z.avail_out = kOutputSize;
    bool ended = false;
    while (static_cast<std::uint32_t>(z.total_out) != expandedSize) {
        if (z.avail_in == 0) readInput();
        if (z.avail_out == 0) {
            WriteBlock(output_.get(), kOutputSize);
            z.next_out = output_.get();
            z.avail_out = kOutputSize;
        }
        int result = inflate(&z, Z_NO_FLUSH);
        ended = result == Z_STREAM_END;
        if (ended) break;
        MapZLibResult(result);
    }
    // A raw stream ends before the 4-byte trailer; the reader skips what the codec left.
    WriteBlock(output_.get(), kOutputSize - z.avail_out);
    // Without an entry CRC the Adler-32 is the member's one check: when the output was complete
    // before inflate reached it, read on to it. With no output space left, a stream that would
    // write more than the member holds fails (no progress, Z_BUF_ERROR) as a cut one does.
    if (raw || ended || expandedSize == 0) return;
    z.avail_out = 0;
    for (;;) {
        if (z.avail_in == 0) readInput();
        int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) return;
        MapZLibResult(result);
    }
}
