#include "archive/zlib_codec.h"

#include <cerrno>
#include <cstring>

#include "errors/setup_exceptions.h"
#include "toolkit/exceptions.h"

// The member's stored bytes after the header, through the reader's hooks, and its output.
class ZLibCodec::Io : public DeflateDecoder::Io {
  public:
    Io(ZLibCodec* codec, std::uint32_t left) : codec_(codec), left_(left) {}
    unsigned Read(unsigned char* buffer, unsigned count) override {
        if (count > left_) count = left_;
        if (count == 0) return 0;
        const unsigned got = codec_->ReadBlock(buffer, count);
        left_ -= got;
        return got;
    }
    void Write(const unsigned char* data, std::size_t count) override {
        codec_->WriteBlock(data, static_cast<unsigned>(count));
    }

  private:
    ZLibCodec* codec_;
    std::uint32_t left_;
};

ZLibCodec::ZLibCodec() : decoder_(new DeflateDecoder) {}

ZLibCodec::~ZLibCodec() = default;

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
    // An empty member reads nothing, not even its header.
    if (expandedSize == 0) return;
    const std::uint32_t header = ReadHeader(storedSize);
    Io io(this, storedSize - header);
    decoder_->Expand(io, expandedSize, entryCrc_ == 0);
}
