// Helpers of the archive tests: members and part files built byte by byte, an MSB-first bit
// writer for hand-made lh5 streams, and codecs that read from and write to memory.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/stream_codec.h"
#include "test_support/temp_dir.h"
#include "toolkit/exceptions.h"

std::string ZlibCompress(const std::string& data, int level);
std::uint32_t EntryCrcOf(const std::string& data);
std::uint32_t Crc32Of(const std::string& data);
// Deterministic bytes: text-like when `text`, else noise.
std::string SampleBytes(std::size_t size, unsigned seed, bool text);

// One member: its header and stored bytes. The CRC is computed from `content` unless set.
struct TestMember {
    EntryHeader header;
    std::string stored;
};
TestMember StoredMember(const std::string& name, const std::string& content);
TestMember ZlibMember(const std::string& name, const std::string& content, int level = 6);
TestMember RawMember(const std::string& name, std::uint32_t method, const std::string& stored,
                     const std::string& content);

// The members back to back, as in a single-part archive after its 8-byte header.
std::string MemberStream(const std::vector<TestMember>& members);
// Writes `stream` as part files base1, base2, ... (the last character counts up), each with its
// own ArchiveHeader, cut at the given stream offsets. Returns the program path of the first.
std::string WriteParts(const TempDir& dir, const std::string& firstName, const std::string& stream,
                       const std::vector<std::size_t>& cuts = {});

// MSB-first bits, as the lh5 decoder reads them.
class BitWriter {
  public:
    void Put(unsigned value, unsigned bits);
    std::string Bytes() const;

  private:
    std::string bytes_;
    unsigned used_ = 0;  // bits used in the last byte
};

// A codec of type C whose source is a string (handed out in pieces of at most `piece` bytes) and
// whose destination is a string (the size of each write is kept).
template <typename C>
class MemoryCodec : public C {
  public:
    explicit MemoryCodec(std::string input, unsigned piece = 1u << 30)
        : input_(std::move(input)), piece_(piece) {}

    unsigned ReadBlock(void* buffer, unsigned count) override {
        ++reads;
        if (count > piece_) count = piece_;
        std::size_t left = input_.size() - position_;
        if (count > left) count = static_cast<unsigned>(left);
        input_.copy(static_cast<char*>(buffer), count, position_);
        position_ += count;
        return count;
    }
    void WriteBlock(const void* buffer, unsigned count) override {
        output.append(static_cast<const char*>(buffer), count);
        writes.push_back(count);
    }
    void Run(std::uint32_t storedSize, std::uint32_t expandedSize) {
        this->Expand(nullptr, nullptr, storedSize, expandedSize);
    }
    std::size_t Consumed() const { return position_; }

    std::string output;
    std::vector<unsigned> writes;
    int reads = 0;

  private:
    std::string input_;
    unsigned piece_;
    std::size_t position_ = 0;
};

// What a call threw: the class name and cause of the exception ("" and -1 when it threw none).
struct Thrown {
    Thrown() = default;
    Thrown(const char* kind, int cause) : kind(kind), cause(cause) {}

    std::string kind;
    int cause = -1;
    bool operator==(const Thrown& other) const {
        return kind == other.kind && cause == other.cause;
    }
};
std::ostream& operator<<(std::ostream& out, const Thrown& thrown);
Thrown DescribeAndDelete(CException* e);

template <typename F>
Thrown Catch(F body) {
    try {
        body();
    } catch (CException* e) {
        return DescribeAndDelete(e);
    }
    return Thrown{};
}
