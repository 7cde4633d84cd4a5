// CheckedFile: a SetupFile that counts what passes through it, computes the entry CRC of what it
// writes and calls hooks while reading: OnBlockBoundary every `blockSize` bytes delivered by Read,
// and OnShortRead when the underlying file delivered fewer bytes than asked (the end of a part
// file). The block hook's answer is how a read is stopped from outside: a hook that answers false
// ends the read, and with it the codec and the member that pulled the bytes, with CUserException.
#pragma once

#include <cstdint>

#include "archive/setup_file.h"

class CheckedFile : public SetupFile {
  public:
    static const CRuntimeClass runtimeClass;
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

    // Answers of OnShortRead.
    static constexpr int goOn = 0;
    static constexpr int stop = 1;

    // A block size of 0 means no blocks (OnBlockBoundary is never called).
    explicit CheckedFile(std::int32_t blockSize = 0) : blockSize_(blockSize) {}

    // Fills `buffer` with up to `count` bytes, never crossing a block boundary in one plain read;
    // calls the hooks as it goes. Returns the bytes delivered: fewer than `count` only when
    // OnShortRead answered stop. A closed file delivers 0. Read computes no CRC: only the CRC of
    // the written bytes is ever checked, so a pass over the stored bytes would be wasted.
    // Throws CUserException, reading nothing more, when OnBlockBoundary answers false.
    unsigned Read(void* buffer, unsigned count) override;
    // Adds the bytes to the CRC, writes them all and counts them.
    void Write(const void* buffer, unsigned count) override;

    // The plain read of the open file: no counting, no CRC, no hooks.
    virtual unsigned RawRead(void* buffer, unsigned count);
    // Called each time the read count becomes a multiple of the block size: true to go on,
    // false to stop the read.
    virtual bool OnBlockBoundary() { return true; }
    // Called when a plain read came back short: goOn (the override has opened more data) or stop.
    virtual int OnShortRead() { return stop; }

    std::int32_t GetBlockSize() const { return blockSize_; }
    void SetBlockSize(std::int32_t blockSize) { blockSize_ = blockSize; }
    std::int32_t GetReadCount() const { return readCount_; }
    std::int32_t GetWriteCount() const { return writeCount_; }
    std::uint32_t GetCrc() const { return crc_; }

  protected:
    std::int32_t blockSize_;
    std::int32_t readCount_ = 0;   // bytes delivered by Read since construction
    std::int32_t writeCount_ = 0;  // bytes accepted by Write since the last reset
    std::uint32_t crc_ = 0;        // running entry CRC of the written bytes
};
