/*
 * Reads the members of an archive that may run over several part files, and either expands each
 * member into its output or steps over it. A caller opens the archive, sets what it expects of the
 * contents, then alternates ReadNextEntry with Extract or SkipMember until ReadNextEntry returns
 * false. While a member's data is consumed, entry_ points to it, and OnShortRead uses that to
 * decide whether a part's end leads into the next part. Member and byte totals run across parts
 * and tell a finished archive from a truncated one.
 */
#include "archive/multi_file_reader.h"

#include <memory>

#include "archive/lzh_codec.h"
#include "archive/stored_codec.h"
#include "archive/zlib_codec.h"
#include "errors/setup_exceptions.h"
#include "paths/disk_actions.h"
#include "toolkit/exceptions.h"

const CRuntimeClass MultiFileReader::runtimeClass{"MultiFileReader", &CheckedFile::runtimeClass};

MultiFileReader::~MultiFileReader() = default;

void MultiFileReader::OpenArchive(const InstallPath& path) {
    membersRead_ = 0;
    bytesRead_ = 0;
    digest_ = HeaderDigest();
    OpenPart(path);
}

void MultiFileReader::OpenArchiveAt(const InstallPath& path, std::uint32_t offset) {
    OpenArchive(path);
    // With both expectations at zero, a part that ends exactly between members counts as the end.
    // These lines override earlier expectations, so ExpectContents and ExpectHeaderDigest take
    // effect only when called after this method.
    expectedMembers_ = 0;
    expectedBytes_ = 0;
    checkDigest_ = false;
    // A header cannot begin inside the part's own header.
    if (offset < kArchiveHeaderSize)
        throw new CMultiFileException(CMultiFileException::missingEntryHeader);
    Seek(offset);
}

void MultiFileReader::ExpectContents(std::uint32_t members, std::uint32_t expandedBytes) {
    expectedMembers_ = members;
    expectedBytes_ = expandedBytes;
}

// Call this before the first ReadNextEntry: headers enter the digest only while checkDigest_ is
// set, so any read earlier would be left out. Text that Parse rejects turns the check off.
void MultiFileReader::ExpectHeaderDigest(const std::string& recordText) {
    checkDigest_ = HeaderDigest::Parse(recordText, &expectedDigest_);
}

void MultiFileReader::OpenPart(const InstallPath& path) {
    // A part still open is let go without the throwing close.
    if (IsOpen()) Abort();
    OpenForRead(path);
    unsigned char bytes[kArchiveHeaderSize];
    if (RawRead(bytes, kArchiveHeaderSize) < kArchiveHeaderSize)
        CFileException::Throw(CFileException::endOfFile, path);
    ArchiveHeader header;
    header.Decode(bytes);
    if (!header.HasTag()) throw new CMultiFileException(CMultiFileException::notAnArchive);
}

bool MultiFileReader::ReadNextEntry(ArchiveEntry& entry) {
    // Noted before the read, so that the offset is that of the header's first byte.
    place_.part = path_.GetFileName();
    place_.diskette = PartDiskette();
    place_.offset = static_cast<std::uint32_t>(IsOpen() ? GetPosition() : 0);
    unsigned char bytes[kEntryHeaderSize];
    unsigned got = RawRead(bytes, kEntryHeaderSize);
    // Nonzero only for a header cut off partway; a full header and no bytes at all both give 0.
    shortHeader_ = got < kEntryHeaderSize ? got : 0;
    // Zero bytes is a proper end only once both totals are reached; short of either, it falls
    // through to the endOfFile throw.
    if (got == 0 && membersRead_ >= expectedMembers_ && bytesRead_ >= expectedBytes_) {
        if (checkDigest_ && digest_.Value() != expectedDigest_) {
            auto* damaged = new CMultiFileException(CMultiFileException::missingEntryHeader);
            damaged->m_subject = path_.GetFileName();
            throw damaged;
        }
        return false;
    }
    if (got < kEntryHeaderSize) CFileException::Throw(CFileException::endOfFile, path_);
    EntryHeader& header = entry.Header();
    header.Decode(bytes);
    if (!header.HasTag() || !header.NameIsTerminated())
        throw new CMultiFileException(CMultiFileException::missingEntryHeader);
    ++membersRead_;
    bytesRead_ += header.expandedSize;
    if (checkDigest_) digest_.Add(header);
    return true;
}

void MultiFileReader::Extract(ArchiveEntry& entry) {
    entry.CreateOutput();
    const EntryHeader& header = entry.Header();
    StreamCodec* codec = CodecFor(header.method, header.methodParameter);
    if (!codec) throw new CMultiFileException(CMultiFileException::unknownMethod);
    codec->SetEntryCrc(header.crc);
    entry_ = &entry;
    try {
        std::int32_t start = readCount_;
        codec->Expand(this, &entry, header.storedSize, header.expandedSize);
        // A codec may finish before the last stored bytes (a zlib trailer in a read of its own,
        // padding after the last LZH symbol): read them so the reader stands at the next header.
        SkipStoredBytes(header.storedSize - static_cast<std::uint32_t>(readCount_ - start));
    } catch (...) {
        // Cleared on failure too, or a later short read would go through a pointer to an entry
        // that may be gone.
        entry_ = nullptr;
        throw;
    }
    entry_ = nullptr;
    entry.Close();
    entry.ApplyTimeAndAttributes();
    // A stored CRC of 0 means there is none to compare. A mismatch is thrown after the output has
    // been closed and given its time and attributes.
    if (header.crc != 0 && header.crc != entry.GetCrc())
        throw new CMultiFileException(CMultiFileException::crcMismatch);
}

void MultiFileReader::SkipMember(ArchiveEntry& entry) {
    entry_ = &entry;
    try {
        std::uint32_t count = entry.Header().storedSize;
        while (count > 0) {
            CFileStatus status;
            if (!IsOpen() || !CFile::GetStatus(path_, status))
                CFileException::Throw(CFileException::endOfFile, path_);
            std::uint64_t position = GetPosition();
            std::uint64_t left = status.m_size > position ? status.m_size - position : 0;
            // With 1000 bytes to skip and 300 left in this part, count drops to 700 and the loop
            // goes on in the next part, just after its archive header.
            if (count <= left) {
                Seek(position + count);
                break;
            }
            count -= static_cast<std::uint32_t>(left);
            // The part ends inside the member: on into the next part, as a read would go.
            if (OnShortRead() != goOn) CFileException::Throw(CFileException::endOfFile, path_);
        }
    } catch (...) {
        entry_ = nullptr;
        throw;
    }
    entry_ = nullptr;
}

void MultiFileReader::SkipStoredBytes(std::uint32_t count) {
    unsigned char scratch[kBlockSize];
    while (count > 0) {
        unsigned n = count < sizeof scratch ? count : static_cast<unsigned>(sizeof scratch);
        unsigned got = Read(scratch, n);
        // Without this test, a read that yields nothing would keep the loop running forever.
        if (got == 0) CFileException::Throw(CFileException::endOfFile, path_);
        count -= got;
    }
}

StreamCodec* MultiFileReader::CodecFor(std::uint32_t method, std::uint32_t parameter) {
    // Codecs are kept per method and parameter pair and reused by later members. The reader owns
    // them; callers get a plain pointer.
    for (const KeptCodec& kept : codecs_)
        if (kept.method == method && kept.parameter == parameter) return kept.codec.get();
    std::unique_ptr<StreamCodec> codec(CreateCodec(method, parameter));
    if (!codec) return nullptr;
    codecs_.push_back(KeptCodec{method, parameter, std::move(codec)});
    return codecs_.back().codec.get();
}

StreamCodec* MultiFileReader::CreateCodec(std::uint32_t method, std::uint32_t) {
    switch (method) {
        case methodStored:
            return new StoredCodec;
        case methodLzh:
            return new LzhCodec;
        case methodDeflate:
            return new ZLibCodec;
        default:
            return nullptr;
    }
}

unsigned MultiFileReader::RawRead(void* buffer, unsigned count) {
    // OnShortRead can leave the reader closed; reading 0 bytes then lets ReadNextEntry judge
    // whether the archive is complete.
    return IsOpen() ? CheckedFile::RawRead(buffer, count) : 0;
}

int MultiFileReader::OnShortRead() {
    if (!IsOpen()) return stop;
    InstallPath finished = path_;
    Close();
    // Only a member marked as continued leads on; otherwise the finished part stays closed.
    if (entry_ == nullptr || entry_->Header().continued == 0) return stop;
    std::string name = finished.GetFileName();
    if (name.empty()) return stop;
    // The next part's name differs in its last character, so a name ending in 1 is followed by one
    // ending in 2.
    name.back() = static_cast<char>(name.back() + 1);
    InstallPath next;
    if (!FindNextPart(name, &next)) return stop;
    OpenPart(next);
    return goOn;
}

bool MultiFileReader::FindNextPart(const std::string& name, InstallPath* path) {
    *path = path_;
    return path->SetFileName(name) && disk::Exists(*path);
}
