/*
 * Packs source files into archive members on several threads, then cuts the packed stream into
 * diskette parts. Pack gives each thread a Worker with its own spool file, and the threads draw
 * member indexes from one atomic counter. PackMember appends a header and the stored bytes to the
 * spool, with EncodeMember choosing the method. After the threads have joined, Pack turns the
 * ranges into positions in each unit's stream. WritePart maps a slice of that stream back to spool
 * positions, so it needs a Pack that succeeded and a unit whose parts have been laid out.
 */
#include "disktool/archive_writer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include <zlib.h>

#ifdef __linux__
#include <sched.h>
#endif

#include "archive/archive_format.h"
#include "archive/entry_crc.h"
#include "archive/header_digest.h"
#include "archive/lzh_encoder.h"
#include "disktool/progress.h"
#include "paths/path_text.h"
#include "toolkit/file.h"

namespace fs = std::filesystem;

bool ReadHostFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    // An empty file makes the insertion above set the fail state of `text`, not of `in`, so it
    // still counts as read and gives an empty string.
    return !in.bad();
}

namespace {

constexpr std::size_t kBlock = 256 * 1024;

// Reads `in` to its end in blocks; `take` gets each block. False when a read fails or `take`
// says stop.
template <typename Take>
bool ReadBlocks(std::istream& in, std::vector<char>& block, Take take) {
    for (;;) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::streamsize got = in.gcount();
        // The last read usually comes up short and sets the fail state along with end of file, so
        // its bytes are handed on before any state is tested. A 300 KiB source gives blocks of 256
        // and 44 KiB; an empty one gives no call at all.
        if (got > 0 && !take(block.data(), static_cast<std::size_t>(got))) return false;
        if (in.eof()) return true;
        if (!in) return false;
    }
}

// A worker's buffers, its lh5 encoder (made at its first lh5 member: it is large) and its spool
// file.
struct Worker {
    // Opened for reading and writing, as EncodeMember may move bytes within it. Between members
    // its put position marks where the next header goes.
    std::fstream spool;
    // MoveDown copies through this buffer too, once the source has been read to its end.
    std::vector<char> in = std::vector<char>(kBlock);
    std::vector<char> out = std::vector<char>(kBlock);
    std::unique_ptr<LzhEncoder> lzh;
    std::string lzhOut;
};

// What packing one member's bytes gives.
struct Packed {
    // The counts have 64 bits so that PackMember can compare them with the limits of the header's
    // 32-bit fields before narrowing them.
    std::uint64_t expanded = 0;
    std::uint64_t stored = 0;
    std::uint32_t crc = 0;
};

// The encoders, one per stored method: each reads the source to its end, writes the stored bytes
// to the spool, and counts and checks the expanded bytes. A new method adds its encoder here and
// its case in EncodeMember.
bool StoreBytes(std::istream& source, Worker& w, Packed* packed) {
    return ReadBlocks(source, w.in, [&](const char* data, std::size_t size) {
        packed->crc = UpdateEntryCrc(packed->crc, data, size);
        packed->expanded += size;
        packed->stored += size;
        w.spool.write(data, static_cast<std::streamsize>(size));
        return static_cast<bool>(w.spool);
    });
}

bool DeflateBytes(std::istream& source, Worker& w, int level, Packed* packed) {
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) return false;
    // Calls deflate until the pending input is used up. A full output buffer means more output may
    // be waiting, so the loop goes round again; with Z_FINISH it goes on until Z_STREAM_END.
    auto drain = [&](int flush) {
        do {
            z.next_out = reinterpret_cast<Bytef*>(w.out.data());
            z.avail_out = static_cast<uInt>(w.out.size());
            int result = deflate(&z, flush);
            // Z_BUF_ERROR is let through on purpose: when the previous call filled the buffer
            // exactly, the next one may have nothing left to do, makes 0 bytes and ends the loop.
            if (result == Z_STREAM_ERROR) return false;
            std::size_t made = w.out.size() - z.avail_out;
            packed->stored += made;
            w.spool.write(w.out.data(), static_cast<std::streamsize>(made));
            if (!w.spool) return false;
            if (result == Z_STREAM_END) return true;
        } while (z.avail_out == 0 || (flush == Z_FINISH));
        return true;
    };
    bool ok = ReadBlocks(source, w.in, [&](const char* data, std::size_t size) {
        packed->crc = UpdateEntryCrc(packed->crc, data, size);
        packed->expanded += size;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(size);
        return drain(Z_NO_FLUSH);
    });
    ok = ok && drain(Z_FINISH);
    // Reached after a failed read or write too, as it frees what deflateInit allocated.
    deflateEnd(&z);
    return ok;
}

bool Lh5Bytes(std::istream& source, Worker& w, Packed* packed) {
    // The optimal parse: diskette space counts for more than the time of a build.
    if (!w.lzh) w.lzh = std::make_unique<LzhEncoder>(LzhParse::optimal);
    auto drain = [&] {
        packed->stored += w.lzhOut.size();
        w.spool.write(w.lzhOut.data(), static_cast<std::streamsize>(w.lzhOut.size()));
        w.lzhOut.clear();
        return static_cast<bool>(w.spool);
    };
    bool ok = ReadBlocks(source, w.in, [&](const char* data, std::size_t size) {
        packed->crc = UpdateEntryCrc(packed->crc, data, size);
        packed->expanded += size;
        w.lzh->Write(data, size, &w.lzhOut);
        // Draining after each block keeps lzhOut down to the output of one Write, however large
        // the member is.
        return drain();
    });
    // Finish also readies the encoder for the next member, after a failed read too.
    w.lzh->Finish(&w.lzhOut);
    return ok && drain();
}

// Moves `size` spool bytes from `from` down to `to` (to < from, so a forward copy is safe).
bool MoveDown(Worker& w, std::uint64_t from, std::uint64_t to, std::uint64_t size) {
    for (std::uint64_t done = 0; done < size;) {
        auto take = static_cast<std::size_t>(std::min<std::uint64_t>(w.in.size(), size - done));
        // A file stream has one position for reading and writing, so both the read and the write
        // need their own seek. With 500 KiB of zlib bytes and 400 KiB of lh5 bytes, the blocks
        // moved are 256 and 144 KiB.
        w.spool.seekg(static_cast<std::streamoff>(from + done));
        if (!w.spool.read(w.in.data(), static_cast<std::streamsize>(take))) return false;
        w.spool.seekp(static_cast<std::streamoff>(to + done));
        if (!w.spool.write(w.in.data(), static_cast<std::streamsize>(take))) return false;
        done += take;
    }
    return true;
}

// Writes the member's stored bytes, from `bytesAt` in the spool, by its method; `used` gets the
// method number. Automatic keeps the smallest of stored, zlib and lh5 (stored on a tie, as an
// empty file is only safe stored; then zlib, whose expansion is the quicker): zlib is written
// first, lh5 after it and moved down when smaller, and stored over both when neither is smaller.
bool EncodeMember(const std::string& hostPath, MemberMethod method, int level, Worker& w,
                  std::uint64_t bytesAt, std::uint32_t* used, Packed* packed) {
    std::ifstream source(hostPath, std::ios::binary);
    if (!source) return false;
    auto again = [&] {
        // Reading to the end left the fail state set, and seekg does nothing while it is set, so
        // clear must come first.
        source.clear();
        source.seekg(0);
        return static_cast<bool>(source);
    };
    switch (method) {
        case MemberMethod::stored:
            *used = methodStored;
            return StoreBytes(source, w, packed);
        case MemberMethod::zlib:
            *used = methodDeflate;
            return DeflateBytes(source, w, level, packed);
        case MemberMethod::lh5:
            *used = methodLzh;
            return Lh5Bytes(source, w, packed);
        case MemberMethod::automatic:
            break;
    }
    // This leaves the put position just behind the zlib bytes, which is where the lh5 attempt then
    // starts.
    if (!DeflateBytes(source, w, level, packed)) return false;
    *used = methodDeflate;
    Packed lzh;
    if (!again() || !Lh5Bytes(source, w, &lzh)) return false;
    // Strictly smaller, so zlib stays on a tie. With 500 zlib bytes and 420 lh5 bytes, the 420
    // move from bytesAt + 500 down to bytesAt.
    if (lzh.stored < packed->stored) {
        if (!MoveDown(w, bytesAt + packed->stored, bytesAt, lzh.stored)) return false;
        *used = methodLzh;
        *packed = lzh;
    }
    // PackMember takes the end of the member from the put position, so it must stand right behind
    // the bytes that are kept. What the losing method left beyond it is overwritten by later
    // members or lies outside every range.
    w.spool.seekp(static_cast<std::streamoff>(bytesAt + packed->stored));
    if (packed->stored < packed->expanded) return true;
    // Neither method saved anything, so the source is read a third time and written over both
    // attempts, with the counts and the CRC started afresh.
    w.spool.seekp(static_cast<std::streamoff>(bytesAt));
    *packed = Packed();
    *used = methodStored;
    return again() && StoreBytes(source, w, packed);
}

// Packs one member at the end of the worker's spool: header, then stored bytes, then the header
// again with the sizes and the CRC.
bool PackMember(const MemberSource& source, int level, Worker& w, SetUnit::Range* range,
                std::uint64_t* expanded, std::string* error) {
    CFileStatus status;
    std::error_code failed;
    std::uintmax_t size = fs::file_size(source.hostPath, failed);
    if (failed || !CFile::GetStatus(source.hostPath.c_str(), status)) {
        *error = "cannot read " + source.hostPath;
        return false;
    }
    // Checked before any packing, so that a file beyond 2147483647 bytes costs no time.
    if (size > 0x7FFFFFFFu) {
        *error = source.hostPath + " is too large for an archive member";
        return false;
    }
    std::string name = fs::path(source.hostPath).filename().string();
    if (name.empty() || name.size() >= kEntryNameSize || name.find(':') != std::string::npos ||
        IsDeviceName(name)) {
        *error = "cannot use the name of " + source.hostPath + " as a member name";
        return false;
    }
    EntryHeader header;
    header.SetName(name.c_str());
    header.modifiedTime = static_cast<std::int32_t>(status.m_mtime);
    header.attributes = status.m_attribute & 0x27;  // read-only, hidden, system, archive
    header.destinationId = static_cast<std::int16_t>(source.destination);

    // The sizes and the CRC are known only after encoding, so a zeroed header holds the place
    // until then.
    auto headerAt = static_cast<std::uint64_t>(w.spool.tellp());
    unsigned char bytes[kEntryHeaderSize] = {};
    w.spool.write(reinterpret_cast<const char*>(bytes), kEntryHeaderSize);
    Packed packed;
    // The counts are tested again here because the file may have grown since its size was taken.
    // The state of the spool then decides which side the message blames.
    if (!EncodeMember(source.hostPath, source.method, level, w, headerAt + kEntryHeaderSize,
                      &header.method, &packed) ||
        packed.expanded > 0x7FFFFFFFu || packed.stored > 0xFFFFFFFFu) {
        *error = w.spool ? "cannot read " + source.hostPath : "cannot write the spool file";
        return false;
    }
    header.expandedSize = static_cast<std::uint32_t>(packed.expanded);
    header.storedSize = static_cast<std::uint32_t>(packed.stored);
    header.crc = packed.crc;
    header.Encode(bytes);
    // Rewriting the header moves the put position back; it must return to this end, or the next
    // member would overwrite this one.
    auto end = static_cast<std::uint64_t>(w.spool.tellp());
    w.spool.seekp(static_cast<std::streamoff>(headerAt));
    w.spool.write(reinterpret_cast<const char*>(bytes), kEntryHeaderSize);
    w.spool.seekp(static_cast<std::streamoff>(end));
    if (!w.spool) {
        *error = "cannot write the spool file";
        return false;
    }
    range->spoolAt = headerAt;
    range->header = header;
    range->storedFrom = kEntryHeaderSize;  // relative until the unit is laid end to end
    range->storedTo = kEntryHeaderSize + packed.stored;
    *expanded = packed.expanded;
    return true;
}

}  // namespace

unsigned CoreCount() {
#ifdef __linux__
    // The affinity mask can allow fewer cores than the machine has, and more threads than that
    // would only compete.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // The standard lets this return 0 when the count is unknown.
    unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

bool CopyHostFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out) return false;
    std::vector<char> block(kBlock);
    bool read = ReadBlocks(in, block, [&](const char* data, std::size_t size) {
        out.write(data, static_cast<std::streamsize>(size));
        return static_cast<bool>(out);
    });
    // Closing flushes the last buffered bytes, so a full disk shows in the test that follows.
    out.close();
    return read && !out.fail();
}

MemberSpool::~MemberSpool() {
    // With an error code, remove does not throw, which a destructor must not do. The streams that
    // wrote these files belong to Pack and are closed by now.
    std::error_code failed;
    for (const std::string& file : files_)
        fs::remove(file, failed);
}

bool MemberSpool::Pack(const std::vector<MemberSource>& sources, std::vector<SetUnit>& units,
                       const PackOptions& options, std::string* error) {
    unsigned count = options.workers ? options.workers : CoreCount();
    // No more workers than members, yet at least one, since work(0) runs even when there is
    // nothing to pack: 8 cores and 3 members give 3 workers.
    count = static_cast<unsigned>(
        std::min<std::size_t>(count, std::max<std::size_t>(sources.size(), 1)));
    std::vector<Worker> workers(count);
    for (unsigned i = 0; i < count; ++i) {
        // The place in files_ equals the worker's index, which range.spool records and WritePart
        // looks up. The name is added before the open, so the destructor covers a build that stops
        // here.
        files_.push_back((fs::path(options.spoolFolder) / ("~spool" + std::to_string(i))).string());
        workers[i].spool.open(files_.back(),
                              std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
        if (!workers[i].spool) {
            *error = "cannot create " + files_.back();
            return false;
        }
    }

    std::uint64_t total = 0, done = 0;
    for (const MemberSource& s : sources) {
        // An unreadable source is merely left out of the total; PackMember reports it with its
        // manifest line.
        std::error_code unreadable;
        std::uintmax_t size = fs::file_size(s.hostPath, unreadable);
        if (!unreadable) total += size;
    }
    ProgressBar progress(total);
    std::mutex progressLock;

    // Members are handed out in manifest order; each result lands in its own slot.
    std::vector<std::string> errors(sources.size());
    std::vector<std::uint64_t> expanded(sources.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&](unsigned index) {
        // Indexes are handed out in rising order, so when a member fails, the ones before it have
        // already been taken and run to their end. That is what lets Pack report the first failure
        // in manifest order.
        while (!failed) {
            std::size_t i = next++;
            if (i >= sources.size()) break;
            const MemberSource& s = sources[i];
            // The threads write to distinct ranges and slots, so these need no lock, but none of
            // the vectors may be resized while they run.
            SetUnit::Range& range = units[s.unit].members[s.member];
            range.spool = static_cast<int>(index);
            if (!PackMember(s, options.zlibLevel, workers[index], &range, &expanded[i],
                            &errors[i])) {
                errors[i] = s.where + errors[i];
                failed = true;
            }
            // Guards `done` and the progress bar, the two things the threads change together.
            std::lock_guard<std::mutex> hold(progressLock);
            done += expanded[i];
            progress.Show(done);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < count; ++i)
        threads.emplace_back(work, i);
    // The calling thread serves as worker 0, so one thread fewer is started.
    work(0);
    for (std::thread& t : threads)
        t.join();
    progress.Finish();
    for (const std::string& message : errors)
        if (!message.empty()) {
            *error = message;
            return false;
        }
    for (Worker& w : workers) {
        // WritePart opens the spool files anew, so buffered bytes must reach them first; a late
        // write error also surfaces here.
        w.spool.flush();
        if (!w.spool) {
            *error = "cannot write the spool file";
            return false;
        }
    }

    // The members of each unit end to end, in manifest order.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SetUnit& unit = units[sources[i].unit];
        SetUnit::Range& range = unit.members[sources[i].member];
        // Turns the member's relative offsets into stream positions. If the header had 100 bytes
        // and two members stored 400 and 50, the second would get headerAt 500, storedFrom 600 and
        // storedTo 650.
        range.headerAt = unit.streamSize;
        range.storedFrom += unit.streamSize;
        range.storedTo += unit.streamSize;
        unit.streamSize = range.storedTo;
        unit.size += expanded[i];
        ++unit.memberCount;
    }
    for (SetUnit& unit : units) {
        if (!unit.archive) continue;
        HeaderDigest digest;
        // The headers are added in member order, after packing has put the final sizes, method and
        // CRC into them.
        for (const SetUnit::Range& member : unit.members)
            digest.Add(member.header);
        unit.headerDigest = digest.Text();
    }
    return true;
}

bool MemberSpool::WritePart(const SetUnit& unit, const SetPart& part,
                            const std::string& target) const {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // The length is given because the text holds null bytes, at which a plain string insertion
    // would stop.
    out.write("mflh\0\0\0\0", 8);
    std::vector<std::ifstream> spools;
    for (const std::string& file : files_)
        spools.emplace_back(file, std::ios::binary);
    std::vector<char> block(kBlock);
    for (const SetUnit::Range& m : unit.members) {
        // The overlap of the member, header included, with this part. A member at 500 to 650 and a
        // part from 600 to 2000 give 600 to 650, read from 100 bytes into the member's spool
        // range.
        std::size_t from = std::max(m.headerAt, part.from);
        std::size_t to = std::min(m.storedTo, part.to);
        if (from >= to) continue;
        std::ifstream& spool = spools.at(static_cast<std::size_t>(m.spool));
        spool.seekg(static_cast<std::streamoff>(m.spoolAt + (from - m.headerAt)));
        for (std::size_t at = from; at < to;) {
            std::size_t take = std::min(block.size(), to - at);
            if (!spool.read(block.data(), static_cast<std::streamsize>(take))) return false;
            // The flag byte is set in the copy alone and just in the block that holds it; the
            // spool keeps the header as packed. A part that starts behind this byte has nothing to
            // set.
            std::size_t flag = m.headerAt + entry_offset::continued;
            if (m.continued && flag >= at && flag < at + take) block[flag - at] = 1;
            out.write(block.data(), static_cast<std::streamsize>(take));
            at += take;
        }
    }
    out.close();
    return !out.fail();
}
