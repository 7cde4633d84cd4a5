// The bit output of the lh5 encoder: codes go out most significant bit first, as the decoder reads
// them. Whole bytes gather in a small buffer and are appended to the output string when it fills
// and by Drain.
#pragma once

#include <cstdint>
#include <string>

class LzhBitWriter {
  public:
    // The string that receives the bytes from now on; bits already written stay pending.
    void SetOutput(std::string* out) {
        Drain();
        out_ = out;
    }
    // Writes the low `count` bits of `value` (count <= 32, value < 2^count).
    void Put(std::uint32_t value, unsigned count) {
        bits_ = bits_ << count | value;
        pending_ += count;
        if (pending_ >= 32) {
            pending_ -= 32;
            std::uint32_t word = static_cast<std::uint32_t>(bits_ >> pending_);
            if (used_ + 4 > sizeof buffer_) Drain();
            buffer_[used_] = static_cast<unsigned char>(word >> 24);
            buffer_[used_ + 1] = static_cast<unsigned char>(word >> 16);
            buffer_[used_ + 2] = static_cast<unsigned char>(word >> 8);
            buffer_[used_ + 3] = static_cast<unsigned char>(word);
            used_ += 4;
        }
    }
    // Appends the buffered bytes to the output; fewer than 32 bits stay pending.
    void Drain() {
        if (out_) out_->append(reinterpret_cast<const char*>(buffer_), used_);
        used_ = 0;
    }
    // Pads the last byte with zero bits and appends everything to the output.
    void Finish() {
        while (pending_ >= 8) {
            pending_ -= 8;
            PutByte(static_cast<unsigned char>(bits_ >> pending_));
        }
        if (pending_ > 0) PutByte(static_cast<unsigned char>(bits_ << (8 - pending_)));
        pending_ = 0;
        bits_ = 0;
        Drain();
    }

  private:
    void PutByte(unsigned char byte) {
        if (used_ == sizeof buffer_) Drain();
        buffer_[used_++] = byte;
    }

    std::uint64_t bits_ = 0;  // the pending bits in the low `pending_` bits
    unsigned pending_ = 0;
    std::string* out_ = nullptr;
    unsigned used_ = 0;
    unsigned char buffer_[4096];
};
