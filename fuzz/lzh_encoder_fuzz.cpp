// Fuzz target: the lh5 encoder on arbitrary bytes, checked by our decoder. Input: one byte that
// picks the parse (its low bit) and the size of the pieces the encoder is given, then the bytes
// to encode. The decoder (through the archive tests' in-memory codec) must give them back exactly
// and take every byte of the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "archive/lzh_codec.h"
#include "archive/lzh_encoder.h"
#include "archive_test_support.h"
#include "toolkit/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const std::size_t kPieces[] = {1, 3, 255, 4096, 65536, 1u << 30};
    const LzhParse parse = data[0] & 1 ? LzhParse::optimal : LzhParse::lazy;
    const std::size_t piece = kPieces[(data[0] >> 1) % (sizeof kPieces / sizeof kPieces[0])];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    static std::unique_ptr<LzhEncoder> encoders[2] = {
        std::unique_ptr<LzhEncoder>(new LzhEncoder(LzhParse::lazy)),
        std::unique_ptr<LzhEncoder>(new LzhEncoder(LzhParse::optimal))};
    LzhEncoder* encoder = encoders[parse == LzhParse::optimal].get();
    std::string stream;
    for (std::size_t at = 0; at < length; at += piece)
        encoder->Write(bytes + at, length - at < piece ? length - at : piece, &stream);
    encoder->Finish(&stream);

    MemoryCodec<LzhCodec> codec(stream);
    try {
        codec.Run(static_cast<std::uint32_t>(stream.size()), static_cast<std::uint32_t>(length));
    } catch (CException* e) {
        e->Delete();
        std::abort();  // the decoder refused a stream of ours
    }
    if (codec.output.size() != length || std::memcmp(codec.output.data(), bytes, length) != 0 ||
        codec.Consumed() != stream.size())
        std::abort();
    return 0;
}
