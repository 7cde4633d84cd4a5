// ZLibCodec: method 4, a zlib stream (deflate data with the zlib header and Adler-32 trailer),
// expanded with zlib's inflate. Every zlib result is mapped to an exception (MapZLibResult).
// A member with an entry CRC is inflated raw after its 2-byte header has been checked: the entry
// CRC checks its bytes, and Adler-32 would be a second pass over them. A member without one (CRC
// 0) keeps the Adler-32 check, its only one. One codec serves any number of members: the zlib
// state is reset, not made anew, for each.
#pragma once

#include <memory>

#include <zlib.h>

#include "archive/stream_codec.h"

class ZLibCodec : public StreamCodec {
  public:
    // Larger than the 4096-byte blocks of the reader: fewer inflate calls and window copies, and
    // output writes large enough to bypass the file's own buffer. Read still splits the input
    // into blocks, so the block hook runs every 4096 stored bytes.
    static constexpr unsigned kInputSize = 32768;
    static constexpr unsigned kOutputSize = 131072;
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
    // Initialises the zlib state for a raw or a zlib stream, or resets the one there is.
    void StartStream(bool raw);
    // Reads and checks the stream header of a raw expansion; returns the bytes read.
    std::uint32_t ReadHeader(std::uint32_t storedSize);

    std::unique_ptr<z_stream> stream_;
    bool streamOpen_ = false;
    std::unique_ptr<unsigned char[]> input_;
    std::unique_ptr<unsigned char[]> output_;
};
