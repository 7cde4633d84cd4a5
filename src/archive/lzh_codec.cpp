#include "archive/lzh_codec.h"

#include <cstring>

LzhCodec::LzhCodec()
    : decoder_(new LzhDecoder), window_(new unsigned char[LzhDecoder::kWindowSize]) {}

void LzhCodec::DoExpand(std::uint32_t storedSize, std::uint32_t expandedSize) {
    decoder_->Start(this, storedSize);
    // Matches that reach before the first byte of the member read zeros: they land in the last
    // dictionary-sized stretch of the window, the only part left from an earlier member that a
    // match can reach before this member's first chunk overwrites it.
    std::memset(window_.get() + LzhDecoder::kWindowSize - LzhDecoder::kDictionarySize, 0,
                LzhDecoder::kDictionarySize);
    std::uint32_t remaining = expandedSize;
    while (remaining > 0) {
        unsigned n = remaining < LzhDecoder::kWindowSize ? remaining : LzhDecoder::kWindowSize;
        decoder_->Decode(n, window_.get());
        WriteBlock(window_.get(), n);
        remaining -= n;
    }
}
