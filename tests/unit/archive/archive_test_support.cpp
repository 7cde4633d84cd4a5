/*
 * Builds archives in memory and on disk for the tests. Content is made reproducibly, packed into
 * members with matching headers, joined into one stream and cut into part files. A bit writer
 * produces hand-made compressed data, and a helper turns a caught exception into a value that can
 * be compared and printed.
 */
#include "archive_test_support.h"

#include <fstream>

#include <zlib.h>

#include "archive/entry_crc.h"
#include "errors/setup_exceptions.h"
#include "os/os.h"

std::string ZlibCompress(const std::string& data, int level) {
    // The bound is the worst case for the buffer. compress2 replaces it with the real length, to
    // which the string is then cut. A failure gives an empty string.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    int result = compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                           reinterpret_cast<const Bytef*>(data.data()),
                           static_cast<uLong>(data.size()), level);
    if (result != Z_OK) return std::string();
    out.resize(size);
    return out;
}

std::uint32_t EntryCrcOf(const std::string& data) {
    return UpdateEntryCrc(0, data.data(), data.size());
}

// The checksum of zlib, separate from EntryCrcOf, whose value is the one put into member headers
// here.
std::uint32_t Crc32Of(const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// The same size, seed and kind give the same bytes each time, so a failing case can be repeated.
std::string SampleBytes(std::size_t size, unsigned seed, bool text) {
    static const char* const kWords[] = {"archive ", "member ",  "diskette ", "setup ",
                                         "window ",  "decoder ", "table\n",   "the "};
    std::string out;
    // The added 1 keeps seed 0 from giving a zero state, which the shifts and xors below could
    // never leave.
    std::uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    while (out.size() < size) {
        if (text)
            out += kWords[next() % 8];
        else
            out += static_cast<char>(next() >> 24);
    }
    // A last word may run past the size, so text can end in the middle of a word.
    out.resize(size);
    return out;
}

namespace {

// The checksum and the expanded size come from the content, the stored size from the packed bytes.
// The two are not checked against each other.
TestMember MakeMember(const std::string& name, std::uint32_t method, const std::string& stored,
                      const std::string& content) {
    TestMember member;
    member.header.SetName(name.c_str());
    member.header.method = method;
    member.header.storedSize = static_cast<std::uint32_t>(stored.size());
    member.header.expandedSize = static_cast<std::uint32_t>(content.size());
    member.header.crc = EntryCrcOf(content);
    member.header.modifiedTime = 946684800;  // 2000-01-01 00:00 UTC
    member.header.attributes = 0x20;
    member.stored = stored;
    return member;
}

}  // namespace

TestMember StoredMember(const std::string& name, const std::string& content) {
    return MakeMember(name, methodStored, content, content);
}

TestMember ZlibMember(const std::string& name, const std::string& content, int level) {
    return MakeMember(name, methodDeflate, ZlibCompress(content, level), content);
}

// Lets a test pair any method number and stored bytes with any content, including pairs that do
// not belong together.
TestMember RawMember(const std::string& name, std::uint32_t method, const std::string& stored,
                     const std::string& content) {
    return MakeMember(name, method, stored, content);
}

// Each header is followed directly by its stored bytes, with no padding and no end mark.
std::string MemberStream(const std::vector<TestMember>& members) {
    std::string stream;
    for (const TestMember& member : members) {
        unsigned char bytes[kEntryHeaderSize];
        member.header.Encode(bytes);
        stream.append(reinterpret_cast<const char*>(bytes), kEntryHeaderSize);
        stream += member.stored;
    }
    return stream;
}

// The cuts are ascending offsets into the stream. A stream of 1000 bytes with cuts 400 and 700
// gives parts of 400, 300 and 300 bytes, each behind its own 8-byte header. The last character of
// the name counts up per part, so the name must not be empty, and one ending in 1 has room for
// nine parts.
std::string WriteParts(const TempDir& dir, const std::string& firstName, const std::string& stream,
                       const std::vector<std::size_t>& cuts) {
    std::vector<std::size_t> bounds = cuts;
    bounds.push_back(stream.size());
    std::string name = firstName;
    std::size_t from = 0;
    for (std::size_t to : bounds) {
        // The explicit length keeps the four zero bytes, at which the literal would otherwise end.
        dir.WriteFile(name, std::string("mflh\0\0\0\0", 8) + stream.substr(from, to - from));
        from = to;
        name.back() = static_cast<char>(name.back() + 1);
    }
    return dir / firstName;
}

// Writes the highest of the given bits first and fills each byte from its top. On an empty writer,
// Put(5, 3) gives 0xA0, and Put(1, 2) after it makes that 0xA8. A new byte is begun only when a
// bit needs it.
void BitWriter::Put(unsigned value, unsigned bits) {
    for (unsigned i = bits; i-- > 0;) {
        if (used_ == 0) bytes_ += '\0';
        if ((value >> i) & 1) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> used_));
        used_ = (used_ + 1) & 7;
    }
}

// Unused low bits of the last byte are zero.
std::string BitWriter::Bytes() const {
    return bytes_;
}

std::ostream& operator<<(std::ostream& out, const Thrown& thrown) {
    return out << (thrown.kind.empty() ? "nothing" : thrown.kind) << " cause " << thrown.cause;
}

// Takes over the exception: kind and cause are copied out before Delete, after which the pointer
// must not be used. Types without a known cause report 0.
Thrown DescribeAndDelete(CException* e) {
    Thrown thrown;
    thrown.kind = e->ClassName();
    if (e->IsKindOf(RuntimeClassOf<CXException>()))
        thrown.cause = static_cast<CXException*>(e)->m_cause;
    else if (e->IsKindOf(RuntimeClassOf<CFileException>()))
        thrown.cause = static_cast<CFileException*>(e)->m_cause;
    else
        thrown.cause = 0;
    e->Delete();
    return thrown;
}
