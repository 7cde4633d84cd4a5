// Fuzz target: the lh5 decoder on arbitrary streams. Input: 3 bytes of expanded size (little-
// endian, taken modulo 256 KiB so that one input stays quick), then the stream.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "archive/lzh_codec.h"
#include "toolkit/exceptions.h"

namespace {

class FuzzLzhCodec : public LzhCodec {
  public:
    FuzzLzhCodec(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    unsigned ReadBlock(void* buffer, unsigned count) override {
        std::size_t left = size_ - position_;
        if (count > left) count = static_cast<unsigned>(left);
        std::memcpy(buffer, data_ + position_, count);
        position_ += count;
        return count;
    }
    void WriteBlock(const void* buffer, unsigned count) override {
        // Touch the output so that reads of uninitialised window bytes would show.
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        for (unsigned i = 0; i < count; ++i)
            checksum_ += bytes[i];
    }
    void Run(std::uint32_t expandedSize) {
        Expand(nullptr, nullptr, static_cast<std::uint32_t>(size_), expandedSize);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    unsigned checksum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    std::uint32_t expanded =
        (data[0] | (data[1] << 8) | (static_cast<std::uint32_t>(data[2]) << 16)) % (256u << 10);
    FuzzLzhCodec codec(data + 3, size - 3);
    try {
        codec.Run(expanded);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
