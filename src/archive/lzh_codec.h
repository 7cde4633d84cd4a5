// LzhCodec: method 3, the LZH method lh5 (LzhDecoder). The output goes out in chunks of up to
// 64 KiB from one array that doubles as the decoder's sliding window. One codec serves any
// number of members: decoder and window are made once.
#pragma once

#include <memory>

#include "archive/lzh_decoder.h"
#include "archive/stream_codec.h"

class LzhCodec : public StreamCodec {
  public:
    LzhCodec();

  protected:
    void DoExpand(std::uint32_t storedSize, std::uint32_t expandedSize) override;

  private:
    std::unique_ptr<LzhDecoder> decoder_;
    std::unique_ptr<unsigned char[]> window_;
};
