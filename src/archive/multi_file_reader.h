// MultiFileReader: reads a multi-file archive member by member. An archive may be cut into part
// files; a member whose continued flag is set goes on in the next part file, whose name is the
// current one with its last character raised by one and which begins with its own ArchiveHeader.
// Reading switches parts inside Read (OnShortRead), so codecs never see the cut.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_entry.h"
#include "archive/checked_file.h"
#include "archive/header_digest.h"
#include "archive/stream_codec.h"

class MultiFileReader : public CheckedFile {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    static constexpr std::int32_t kBlockSize = 4096;

    MultiFileReader() : CheckedFile(kBlockSize) {}
    ~MultiFileReader() override;

    // Opens the first part file and checks its ArchiveHeader: fewer than 8 bytes throw
    // CFileException cause 14, a tag other than "mflh" CMultiFileException cause 2.
    void OpenArchive(const InstallPath& path);
    // Opens the part file at `path`, checks its ArchiveHeader and stands at `offset` in it, where
    // the header of a member that is read alone lies (HeaderPlace). No contents are expected.
    void OpenArchiveAt(const InstallPath& path, std::uint32_t offset);
    // The members and expanded bytes the profile gives for the archive. An archive that ends
    // before that many have been read is damaged (ReadNextEntry). 0 expects nothing.
    void ExpectContents(std::uint32_t members, std::uint32_t expandedBytes);
    // The digest of the member headers that the profile record gives (field 5), when it holds
    // one (HeaderDigest). At the end of an archive whose headers give another digest,
    // ReadNextEntry throws CMultiFileException cause 3 naming the archive: a header was damaged.
    void ExpectHeaderDigest(const std::string& recordText);
    // Reads the next EntryHeader into entry. False at the end of the archive: the part file ends
    // at a header boundary with the expected contents read. Bytes short of a whole header, or an
    // end before the expected contents, throw CFileException cause 14 (a header is never cut
    // between parts, so either is a part cut too early). A header without the "mfen" tag, or
    // whose name field has no terminating zero, throws CMultiFileException cause 3.
    bool ReadNextEntry(ArchiveEntry& entry);
    // The bytes that the last ReadNextEntry found short of a whole header (0 when it found none
    // or a whole one).
    unsigned ShortHeaderBytes() const { return shortHeader_; }
    // Expands the member whose header was just read into the entry's output file, closes it,
    // gives it the member's time and attributes and checks its CRC (cause 5). Leaves the reader
    // at the next header. Whatever the expansion throws passes with the output file still open,
    // among it the CUserException of a read the block hook stopped.
    void Extract(ArchiveEntry& entry);
    // Moves past the stored bytes of the member whose header was just read, for a member that is
    // not expanded: the reader seeks over them and reads none. A member that continues goes on in
    // the next part file as for a read (FindNextPart); bytes that run past a part which does not
    // continue throw CFileException cause 14.
    void SkipMember(ArchiveEntry& entry);

    // Where the header that the last ReadNextEntry read lies: its part file's name, the diskette
    // of that part (PartDiskette) and the header's offset in it.
    struct HeaderPlace {
        std::string part;
        int diskette = 0;
        std::uint32_t offset = 0;
    };
    const HeaderPlace& LastHeaderPlace() const { return place_; }

    // A new codec for method 2, 3 or 4, or null for any other method. The reader asks once per
    // method and keeps the codec for the members that follow (its buffers and tables with it).
    virtual StreamCodec* CreateCodec(std::uint32_t method, std::uint32_t parameter);
    // Part switching: closes the finished part file; when the member being read continues, opens
    // the next part (FindNextPart), checks its header and answers goOn; otherwise stop.
    int OnShortRead() override;
    // A closed reader delivers 0 bytes.
    unsigned RawRead(void* buffer, unsigned count) override;
    // The member being expanded or skipped, or null.
    const ArchiveEntry* CurrentEntry() const { return entry_; }

  protected:
    // Finds the part file called `name` that follows the current one; false when it cannot be
    // reached. The default looks beside the current part file.
    virtual bool FindNextPart(const std::string& name, InstallPath* path);
    // Opens a part file and checks its ArchiveHeader (as OpenArchive).
    void OpenPart(const InstallPath& path);
    // The diskette of the part file being read, for HeaderPlace; 0 when the reader does not know.
    virtual int PartDiskette() const { return 0; }

  private:
    // The codec kept for a method, made on first use; null when CreateCodec has none.
    StreamCodec* CodecFor(std::uint32_t method, std::uint32_t parameter);
    // Reads and drops `count` stored bytes through Read; CFileException cause 14 when they end.
    void SkipStoredBytes(std::uint32_t count);

    ArchiveEntry* entry_ = nullptr;  // present only during Extract and SkipMember
    struct KeptCodec {
        std::uint32_t method;
        std::uint32_t parameter;
        std::unique_ptr<StreamCodec> codec;
    };
    std::vector<KeptCodec> codecs_;
    std::uint32_t expectedMembers_ = 0;
    std::uint64_t expectedBytes_ = 0;
    std::uint32_t membersRead_ = 0;  // headers read since OpenArchive
    std::uint64_t bytesRead_ = 0;    // their expanded sizes
    bool checkDigest_ = false;
    std::uint32_t expectedDigest_ = 0;
    HeaderDigest digest_;  // of the headers read since OpenArchive
    unsigned shortHeader_ = 0;
    HeaderPlace place_;
};
