// StoredCodec: method 2, the stored bytes are the file bytes.
#pragma once

#include <memory>

#include "archive/stream_codec.h"

class StoredCodec : public StreamCodec {
  public:
    static constexpr unsigned kBufferSize = 16384;
    StoredCodec() : buffer_(new unsigned char[kBufferSize]) {}

  protected:
    // Copies the stored bytes; a source that runs dry first throws CFileException cause 14.
    void DoExpand(std::uint32_t storedSize, std::uint32_t expandedSize) override;

  private:
    std::unique_ptr<unsigned char[]> buffer_;
};
