// StreamCodec: turns the stored bytes of one archive member into its file bytes. Codecs pull
// stored bytes through the source's Read (so the reader's block hook and part switching apply) and
// push file bytes through the destination's Write (which computes the entry CRC).
#pragma once

#include <cstdint>

class CheckedFile;

class StreamCodec {
  public:
    StreamCodec() = default;
    virtual ~StreamCodec() = default;
    StreamCodec(const StreamCodec&) = delete;
    StreamCodec& operator=(const StreamCodec&) = delete;

    // One byte from the source (0 when it delivers nothing); raises no error of its own.
    virtual unsigned char ReadByte();
    // The source's Read: the count delivered.
    virtual unsigned ReadBlock(void* buffer, unsigned count);
    // The destination's Write.
    virtual void WriteBlock(const void* buffer, unsigned count);
    // Remembers source and destination, expands, forgets them. A read the source stops (its
    // block hook) throws through the codec's work like any other failure.
    virtual void Expand(CheckedFile* source, CheckedFile* destination, std::uint32_t storedSize,
                        std::uint32_t expandedSize);
    // The entry CRC that the expanded bytes of the next Expand will be checked against, 0 when
    // they are not checked. A codec may leave its own check to it.
    void SetEntryCrc(std::uint32_t crc) { entryCrc_ = crc; }

  protected:
    // The codec's own work.
    virtual void DoExpand(std::uint32_t storedSize, std::uint32_t expandedSize) = 0;

    CheckedFile* source_ = nullptr;       // not owned; set while expanding
    CheckedFile* destination_ = nullptr;  // not owned; set while expanding
    std::uint32_t entryCrc_ = 0;
};
