/*
 * Runs the zlib codec on streams held in memory, without an archive around them, and compares its
 * output, the number of bytes it took and its exceptions. The entry CRC selects between two ways
 * of inflating, so most tests go through both with the same input. The size of the single reads
 * varies as well, because the zlib header and the trailer can then be split at any place. The last
 * test checks the mapping of zlib's result codes directly.
 */
#include <string>

#include <gtest/gtest.h>

#include "archive/zlib_codec.h"
#include "archive_test_support.h"

namespace {

// With an entry CRC (not 0) the codec inflates raw after the header; without, the zlib stream.
std::string Inflate(const std::string& stream, std::uint32_t expandedSize, unsigned piece,
                    std::size_t* consumed = nullptr, std::uint32_t entryCrc = 0) {
    MemoryCodec<ZLibCodec> codec(stream, piece);
    codec.SetEntryCrc(entryCrc);
    codec.Run(static_cast<std::uint32_t>(stream.size()), expandedSize);
    // Set only when Run returns; after an exception the caller's value is unchanged.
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
                // A piece of 1 << 30 exceeds every stream here, so it is read in one go. The "|
                // 1u" keeps the CRC from being 0, which would select the other way of inflating.
                // It may also make the CRC wrong, and the codec must still succeed, because it
                // does not compare the value itself.
                for (unsigned piece : {1u << 30, 1u, 7u, 4000u})
                    for (std::uint32_t crc : {0u, EntryCrcOf(data) | 1u})
                        ASSERT_EQ(
                            Inflate(stream, static_cast<std::uint32_t>(size), piece, nullptr, crc),
                            data)
                            << "size " << size << " level " << level << " piece " << piece
                            << " crc " << crc;
            }
}

TEST(ZLibCodec, DamagedAndTruncatedStreamsThrowTheSameWithOrWithoutAnEntryCrc) {
    std::string data = SampleBytes(50000, 1, true);
    std::string stream = ZlibCompress(data, 6);
    // A header byte pair with a valid check: CMF, then FLG made to a multiple of 31.
    auto header = [&](unsigned cmf, unsigned flagBits) {
        unsigned flg = flagBits;
        // CMF and FLG, read as one 16-bit number, must be divisible by 31. For 0x78 and 0x20 the
        // number 0x7820 is already divisible, so 31 is added and FLG becomes 0x3F, which keeps the
        // dictionary bit 0x20. For 0x77 and 0 the remainder is 22 and FLG becomes 9.
        flg += 31 - (cmf << 8 | flg) % 31;
        std::string s = stream;
        s[0] = static_cast<char>(cmf);
        s[1] = static_cast<char>(flg);
        return s;
    };
    std::string badCheck = stream;
    // Flipping the lowest bit changes the number by one, so it can no longer be a multiple of 31.
    badCheck[1] = static_cast<char>(badCheck[1] ^ 0x01);
    std::string badBlock = stream;
    badBlock[2] = 0x07;  // last block of the reserved type 3
    const Thrown dataError{"CZLibException", 3};
    const Thrown noProgress{"CZLibException", 4};
    struct Case {
        const char* what;
        std::string stream;
        Thrown expected;
    };
    const Case cases[] = {
        {"header check fails", badCheck, dataError},
        {"method 7", header(0x77, 0), dataError},
        {"window of 64 KiB", header(0x88, 0), dataError},
        {"preset dictionary", header(0x78, 0x20), {"CZLibException", 1}},
        {"reserved block type", badBlock, dataError},
        // The source runs dry: inflate can make no progress.
        {"truncated", stream.substr(0, stream.size() / 2), noProgress},
        {"one byte", stream.substr(0, 1), noProgress},
        {"no bytes", "", noProgress},
    };
    // Raw inflation does not see the two header bytes, so the codec must reject bad ones itself to
    // give the same exceptions. Pieces of one byte also split the header between two reads.
    for (const Case& c : cases)
        for (std::uint32_t crc : {0u, EntryCrcOf(data)})
            for (unsigned piece : {4096u, 1u})
                EXPECT_EQ(Catch([&] { Inflate(c.stream, 50000, piece, nullptr, crc); }), c.expected)
                    << c.what << " crc " << crc << " piece " << piece;
}

TEST(ZLibCodec, RawInflationLeavesTheTrailerToTheEntryCrc) {
    std::string data = SampleBytes(3000, 4, true);
    std::string stream = ZlibCompress(data, 6);
    stream.back() = static_cast<char>(stream.back() ^ 0x01);  // Adler-32 no longer matches
    EXPECT_EQ(Inflate(stream, 3000, 4096, nullptr, EntryCrcOf(data)), data);
    EXPECT_EQ(Catch([&] { Inflate(stream, 3000, 4096); }), (Thrown{"CZLibException", 3}));
}

TEST(ZLibCodec, WithoutAnEntryCrcTheTrailerIsCheckedWhereverTheReadsEnd) {
    // The output is complete before the trailer when a read ends inside it or just before it.
    std::string data = SampleBytes(3000, 5, true);
    std::string stream = ZlibCompress(data, 6);
    std::string changed = stream;
    changed.back() = static_cast<char>(changed.back() ^ 0x01);
    const auto size = static_cast<unsigned>(stream.size());
    // A first read of size - 4 bytes ends right before the trailer, and size - 1 or size - 2
    // inside it. The codec must read on after the output is complete, or the changed trailer would
    // go unnoticed.
    for (unsigned piece : {size - 1, size - 2, size - 4, 1u, 7u, 4096u}) {
        std::size_t consumed = 0;
        EXPECT_EQ(Inflate(stream, 3000, piece, &consumed), data) << "piece " << piece;
        EXPECT_EQ(consumed, stream.size()) << "piece " << piece;
        EXPECT_EQ(Catch([&] { Inflate(changed, 3000, piece); }), (Thrown{"CZLibException", 3}))
            << "piece " << piece;
    }
    // A stream without its trailer has no check left: refused.
    EXPECT_EQ(Catch([&] { Inflate(stream.substr(0, size - 2), 3000, 4096); }),
              (Thrown{"CZLibException", 4}));
}

TEST(ZLibCodec, EmptyMemberReadsNoStoredBytes) {
    std::string stream = ZlibCompress("", 6);
    for (std::uint32_t crc : {0u, 1u}) {
        // Starts at 99 so that the 0 below is known to come from the codec. The stream itself is
        // not empty; with an expanded size of 0 it is not touched.
        std::size_t consumed = 99;
        EXPECT_EQ(Inflate(stream, 0, 4096, &consumed, crc), "");
        EXPECT_EQ(consumed, 0u);
    }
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
    // For Z_ERRNO the cause comes from errno, so it is set right before the call; ENOENT becomes
    // file not found.
    errno = ENOENT;
    EXPECT_EQ(Catch([] { ZLibCodec::MapZLibResult(Z_ERRNO); }), (Thrown{"CFileException", 2}));
}
