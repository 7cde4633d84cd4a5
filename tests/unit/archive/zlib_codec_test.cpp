#include <string>

#include <gtest/gtest.h>

#include "archive/zlib_codec.h"
#include "archive_test_support.h"

namespace {

std::string Inflate(const std::string& stream, std::uint32_t expandedSize, unsigned piece,
                    std::size_t* consumed = nullptr) {
    MemoryCodec<ZLibCodec> codec(stream, piece);
    codec.Run(static_cast<std::uint32_t>(stream.size()), expandedSize);
    if (consumed) *consumed = codec.Consumed();
    return codec.output;
}

}  // namespace

TEST(ZLibCodec, ExpandsZlibsOwnOutputByteExactlyFromPiecesOfAnySize) {
    for (bool text : {true, false})
        for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 200000u})
            for (int level : {0, 1, 6, 9}) {
                std::string data = SampleBytes(size, static_cast<unsigned>(size) + level, text);
                std::string stream = ZlibCompress(data, level);
                for (unsigned piece : {1u << 30, 1u, 7u, 4000u})
                    ASSERT_EQ(Inflate(stream, static_cast<std::uint32_t>(size), piece), data)
                        << "size " << size << " level " << level << " piece " << piece;
            }
}

TEST(ZLibCodec, DamagedAndTruncatedStreamsThrow) {
    std::string data = SampleBytes(50000, 1, true);
    std::string stream = ZlibCompress(data, 6);

    std::string badHeader = stream;
    badHeader[1] = static_cast<char>(badHeader[1] ^ 0x01);  // header check fails
    std::string badBlock = stream;
    badBlock[2] = 0x07;  // last block of the reserved type 3
    const Thrown dataError{"CZLibException", 3};
    EXPECT_EQ(Catch([&] { Inflate(badHeader, 50000, 4096); }), dataError);
    EXPECT_EQ(Catch([&] { Inflate(badBlock, 50000, 4096); }), dataError);

    // The source runs dry: inflate can make no progress.
    std::string truncated = stream.substr(0, stream.size() / 2);
    EXPECT_EQ(Catch([&] { Inflate(truncated, 50000, 4096); }), (Thrown{"CZLibException", 4}));
}

TEST(ZLibCodec, EmptyMemberReadsNoStoredBytes) {
    std::string stream = ZlibCompress("", 6);
    std::size_t consumed = 99;
    EXPECT_EQ(Inflate(stream, 0, 4096, &consumed), "");
    EXPECT_EQ(consumed, 0u);
}

TEST(ZLibCodec, MapsEveryZlibResult) {
    struct Case {
        int result;
        Thrown expected;
    };
    const Case cases[] = {
        {Z_OK, {}},
        {Z_STREAM_END, {}},
        {Z_STREAM_ERROR, {"CZLibException", 2}},
        {Z_DATA_ERROR, {"CZLibException", 3}},
        {Z_MEM_ERROR, {"CMemoryException", 0}},
        {Z_BUF_ERROR, {"CZLibException", 4}},
        {Z_NEED_DICT, {"CZLibException", 1}},
        {Z_VERSION_ERROR, {"CZLibException", 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Catch([&] { ZLibCodec::MapZLibResult(c.result); }), c.expected) << c.result;
    errno = ENOENT;
    EXPECT_EQ(Catch([] { ZLibCodec::MapZLibResult(Z_ERRNO); }), (Thrown{"CFileException", 2}));
}
