// Fuzz target: our DEFLATE decoder against zlib's inflate on the same bytes. Input: one byte that
// picks the read size (low 2 bits), the buffer the decoder streams through (next 2) and whether
// the stream carries an Adler-32 trailer to check (bit 4); then the deflate data. Both must agree:
// where zlib expands the data, ours must give the same bytes; where zlib refuses it, ours must
// throw. Nothing may read or write out of bounds (the sanitizers) or run on without end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <zlib.h>

#include "archive/deflate_decoder.h"
#include "toolkit/exceptions.h"

namespace {

constexpr std::size_t kMaxOutput = 1u << 20;

class MemoryIo : public DeflateDecoder::Io {
  public:
    MemoryIo(const std::uint8_t* data, std::size_t size, unsigned piece)
        : data_(data), size_(size), piece_(piece) {}
    unsigned Read(unsigned char* buffer, unsigned count) override {
        std::size_t n = size_ - at_;
        if (n > count) n = count;
        if (n > piece_) n = piece_;
        std::memcpy(buffer, data_ + at_, n);
        at_ += n;
        return static_cast<unsigned>(n);
    }
    void Write(const unsigned char* data, std::size_t count) override {
        output.append(reinterpret_cast<const char*>(data), count);
    }
    std::string output;

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    unsigned piece_;
    std::size_t at_ = 0;
};

// zlib's answer: true with the output when the stream ended within kMaxOutput bytes (and, with
// the trailer, its Adler-32 matched); `full` when the output reached the cap first.
bool ZlibInflate(const std::uint8_t* data, std::size_t size, bool trailer, std::string* out,
                 bool* full) {
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) std::abort();
    out->resize(kMaxOutput);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = reinterpret_cast<Bytef*>(&(*out)[0]);
    z.avail_out = static_cast<uInt>(kMaxOutput);
    int result = inflate(&z, Z_FINISH);
    out->resize(z.total_out);
    *full = result != Z_STREAM_END && z.total_out == kMaxOutput;
    bool ok = result == Z_STREAM_END;
    if (ok && trailer) {
        // The four bytes after the deflate data, most significant first.
        ok = z.avail_in >= 4;
        if (ok) {
            std::uint32_t stored = 0;
            for (int i = 0; i < 4; ++i)
                stored = stored << 8 | z.next_in[i];
            ok = stored == adler32(1, reinterpret_cast<const Bytef*>(out->data()),
                                   static_cast<uInt>(out->size()));
        }
    }
    inflateEnd(&z);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const unsigned kPieces[] = {1u << 30, 1, 7, 4096};
    static const std::size_t kLimits[] = {DeflateDecoder::kWholeLimit, 1000, 40000, 70000};
    const unsigned piece = kPieces[data[0] & 3];
    const std::size_t limit = kLimits[data[0] >> 2 & 3];
    const bool trailer = (data[0] & 16) != 0;
    ++data;
    --size;

    std::string expected;
    bool full = false;
    const bool zlibOk = ZlibInflate(data, size, trailer, &expected, &full);

    // The member's size: zlib's output where it ended, else the cap.
    const std::uint32_t memberSize =
        static_cast<std::uint32_t>(zlibOk ? expected.size() : kMaxOutput);
    DeflateDecoder decoder(limit);
    MemoryIo io(data, size, piece);
    bool oursOk = true;
    try {
        decoder.Expand(io, memberSize, trailer);
    } catch (CException* e) {
        e->Delete();
        oursOk = false;
    }
    if (full) {
        // zlib stopped at the cap: without the trailer ours stops there too, with the same bytes.
        if (!trailer && (!oursOk || io.output != expected)) std::abort();
        return 0;
    }
    if (zlibOk != oursOk) std::abort();
    if (zlibOk && io.output != expected) std::abort();
    return 0;
}
