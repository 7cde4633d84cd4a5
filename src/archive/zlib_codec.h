// ZLibCodec: method 4, a zlib stream (deflate data with the zlib header and Adler-32 trailer),
// expanded by our DeflateDecoder. The 2-byte header is checked with zlib's own rules first. A
// member with an entry CRC stops once its bytes are out: the entry CRC checks them, and Adler-32
// would be a second pass over them. A member without one (CRC 0) reads on to the Adler-32, its
// only check. One codec serves any number of members: the decoder and its buffers are kept.
#pragma once

#include <memory>

#include <zlib.h>

#include "archive/deflate_decoder.h"
#include "archive/stream_codec.h"

class ZLibCodec : public StreamCodec {
  public:
    ZLibCodec();
    ~ZLibCodec() override;

    // 0 and 1 pass; -1 throws CFileException from errno; -2, -3, -5 throw CZLibException 2, 3,
    // 4; -4 throws CMemoryException; any other value CZLibException 1.
    static void MapZLibResult(int result);
    // The zlib answer to a 2-byte stream header: Z_OK, Z_DATA_ERROR (check, method or window
    // size wrong) or Z_NEED_DICT (a preset dictionary, which no member can supply).
    static int CheckHeader(unsigned char cmf, unsigned char flg);

  protected:
    void DoExpand(std::uint32_t storedSize, std::uint32_t expandedSize) override;

  private:
    class Io;
    // Reads and checks the stream header; returns the bytes read.
    std::uint32_t ReadHeader(std::uint32_t storedSize);

    std::unique_ptr<DeflateDecoder> decoder_;
};
