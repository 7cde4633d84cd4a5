#include "archive/lzh_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Search effort: chain links followed per position, the length that ends a search at once, and
// the length of a waiting match above which the next position is not searched.
constexpr unsigned kMaxChain = 48;
constexpr unsigned kNiceLength = 128;
constexpr unsigned kMaxLazy = 64;

}  // namespace

LzhEncoder::LzhEncoder(LzhParse parse) : parse_(parse) {
    // Bytes past the input are read (and never used) by the hash and the match comparison.
    std::memset(buffer_, 0, sizeof buffer_);
    // The path reads the padding of these (and positions past a short chunk) without using it.
    std::fill(std::begin(cost_), std::end(cost_), 0);
    std::fill(std::begin(offer_), std::end(offer_), 0);
    weightedLog_[0] = 0;
    for (unsigned c = 1; c < kWeightedLogs; ++c)
        weightedLog_[c] = c * std::log2(static_cast<double>(c));
    Reset();
}

void LzhEncoder::Reset() {
    bufferStart_ = position_ = inputEnd_ = 0;
    std::fill(std::begin(head_), std::end(head_), kNoPosition);
    std::fill(std::begin(previous_), std::end(previous_), kNoPosition);
    std::fill(std::begin(head3_), std::end(head3_), kNoPosition);
    // Before the first chunk: 8-bit literals, 9-bit lengths, 4-bit position codes.
    for (unsigned s = 0; s < kCharCount; ++s)
        charPrice_[s] = (s < 256 ? 8 : 9) * 16;
    for (unsigned j = 0; j < kPositionCount; ++j)
        positionPrice_[j] = (4 + (j > 1 ? j - 1 : 0)) * 16;
    MakeOffers();
    std::fill(std::begin(charWeight_), std::end(charWeight_), 0u);
    std::fill(std::begin(positionWeight_), std::end(positionWeight_), 0u);
    literalPending_ = false;
    pendingLength_ = 0;
    pendingDistance_ = 0;
    symbolCount_ = 0;
}

std::string LzhEncoder::Encode(const void* data, std::size_t size, LzhParse parse) {
    std::unique_ptr<LzhEncoder> encoder(new LzhEncoder(parse));
    std::string out;
    encoder->Write(data, size, &out);
    encoder->Finish(&out);
    return out;
}

void LzhEncoder::Write(const void* data, std::size_t size, std::string* out) {
    bits_.SetOutput(out);
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        if (inputEnd_ - bufferStart_ == kBufferSize) Slide();
        std::size_t room = kBufferSize - (inputEnd_ - bufferStart_);
        std::size_t n = size < room ? size : room;
        std::memcpy(buffer_ + (inputEnd_ - bufferStart_), bytes, n);
        inputEnd_ += static_cast<std::uint32_t>(n);
        bytes += n;
        size -= n;
        if (parse_ == LzhParse::optimal)
            ProcessOptimal(false);
        else
            Process(false);
    }
    bits_.Drain();
}

void LzhEncoder::Finish(std::string* out) {
    bits_.SetOutput(out);
    if (parse_ == LzhParse::optimal)
        ProcessOptimal(true);
    else
        Process(true);
    FlushSymbols(true);
    bits_.Finish();
    bits_.SetOutput(nullptr);
    Reset();
}

void LzhEncoder::Slide() {
    // Keep one window before the byte that may still become a literal.
    std::uint32_t keep =
        position_ - bufferStart_ > kWindowSize + 1 ? position_ - kWindowSize - 1 : bufferStart_;
    std::memmove(buffer_, At(keep), inputEnd_ - keep);
    bufferStart_ = keep;
}

std::uint32_t LzhEncoder::Insert(std::uint32_t position) {
    const unsigned char* p = At(position);
    std::uint32_t three = p[0] | p[1] << 8 | p[2] << 16;
    std::uint32_t hash = three * 0x9E3779B1u >> (32 - kHashBits);
    std::uint32_t candidate = head_[hash];
    head_[hash] = position;
    previous_[position & kWindowMask] = candidate;
    return candidate;
}

unsigned LzhEncoder::FindMatch(std::uint32_t position, std::uint32_t candidate, unsigned best,
                               unsigned limit, std::uint32_t* distance) const {
    const unsigned char* current = At(position);
    for (unsigned chain = kMaxChain; chain > 0; --chain) {
        std::uint32_t offset = position - candidate;
        if (offset > kWindowSize) break;
        const unsigned char* match = At(candidate);
        if (match[best] == current[best] && match[0] == current[0] && match[1] == current[1]) {
            unsigned length = MatchLength(match, current, limit);
            if (length > best) {
                best = length;
                *distance = offset - 1;
                if (length >= kNiceLength || length == limit) break;
            }
        }
        // Links only lead back; one that does not is a slot reused by a newer position.
        std::uint32_t next = previous_[candidate & kWindowMask];
        if (next >= candidate) break;
        candidate = next;
    }
    return best;
}

void LzhEncoder::Process(bool final) {
    if (!final && inputEnd_ - position_ <= kLookahead) return;
    const std::uint32_t stop = final ? inputEnd_ : inputEnd_ - kLookahead;
    while (position_ < stop) {
        const std::uint32_t position = position_;
        const unsigned left = inputEnd_ - position;
        const unsigned limit = left < kMaxMatch ? left : kMaxMatch;
        unsigned length = kMinMatch - 1;
        std::uint32_t distance = 0;
        if (limit >= kMinMatch) {
            std::uint32_t candidate = Insert(position);
            unsigned best = pendingLength_ > length ? pendingLength_ : length;
            if (pendingLength_ < kMaxLazy && best < limit)
                length = FindMatch(position, candidate, best, limit, &distance);
            if (length == pendingLength_) length = kMinMatch - 1;  // nothing longer found
        }
        if (pendingLength_ >= kMinMatch && length <= pendingLength_) {
            // The match waiting at the previous position is at least as good: take it.
            AddMatch(pendingLength_, pendingDistance_);
            const std::uint32_t end = position - 1 + pendingLength_;
            for (std::uint32_t p = position + 1; p < end; ++p)
                if (inputEnd_ - p >= kMinMatch) Insert(p);
            position_ = end;
            literalPending_ = false;
            pendingLength_ = 0;
            continue;
        }
        if (literalPending_) AddLiteral(*At(position - 1));
        literalPending_ = true;
        pendingLength_ = length >= kMinMatch ? length : 0;
        pendingDistance_ = distance;
        position_ = position + 1;
    }
    if (final && literalPending_) {
        AddLiteral(*At(position_ - 1));
        literalPending_ = false;
    }
}

void LzhEncoder::FlushSymbols(bool final) {
    unsigned from = 0;
    while (from < symbolCount_) {
        std::uint32_t counts[kSymbolCounts];
        unsigned end = from + ChooseBlockEnd(from, symbolCount_ - from, counts);
        WriteBlock(from, end, counts);
        from = end;
        if (!final) break;
    }
    std::memmove(symbols_, symbols_ + from, (symbolCount_ - from) * sizeof symbols_[0]);
    symbolCount_ -= from;
}

namespace {

// A block's size estimated from its symbol counts: the entropy of the characters and positions,
// the distance bits left out (they do not depend on the cut), and about 4.5 bits of code lengths
// for every used symbol.
double EstimateBits(const std::uint32_t* counts, unsigned symbolCount, const double* weightedLog,
                    unsigned weightedLogs) {
    double bits = 0;
    std::uint32_t total = 0;
    unsigned used = 0;
    for (unsigned s = 0; s < symbolCount; ++s) {
        std::uint32_t c = counts[s];
        if (c == 0) continue;
        total += c;
        ++used;
        bits -= c < weightedLogs ? weightedLog[c] : c * std::log2(static_cast<double>(c));
    }
    if (total != 0) bits += total * std::log2(static_cast<double>(total));
    return bits + 4.5 * used;
}

}  // namespace

unsigned LzhEncoder::ChooseBlockEnd(unsigned from, unsigned count,
                                    std::uint32_t* blockCounts) const {
    // Cuts on multiples of kSplitStep symbols; the first block ends at the cut where the two sides
    // together promise fewer bits than one block, by more than the header of another block.
    constexpr unsigned kSplitStep = 4096;
    constexpr unsigned kSteps = (kMaxBlockSymbols + kSplitStep - 1) / kSplitStep;
    constexpr unsigned kCounts = kSymbolCounts;
    constexpr double kBlockHeaderBits = 60;
    const std::uint32_t* symbols = symbols_ + from;
    std::uint32_t total[kCounts] = {};
    std::uint32_t left[kCounts];
    std::uint32_t right[kCounts];
    // Counts per step, then the cumulative counts left of each cut.
    static_assert(kSteps <= 16, "split steps");
    std::uint32_t prefix[kSteps + 1][kCounts];
    const unsigned steps = (count + kSplitStep - 1) / kSplitStep;
    for (unsigned k = 0; k < steps; ++k) {
        const unsigned to = std::min(count, (k + 1) * kSplitStep);
        for (unsigned i = k * kSplitStep; i < to; ++i) {
            std::uint32_t symbol = symbols[i];
            ++total[symbol & 511];
            if ((symbol & 511) >= 256) ++total[kCharCount + PositionCode(symbol >> 9)];
        }
        if (k + 1 < steps) std::copy(total, total + kCounts, prefix[k + 1]);
    }
    std::copy(total, total + kCounts, blockCounts);
    if (steps == 1) return count;
    auto estimate = [this](const std::uint32_t* counts) {
        return EstimateBits(counts, kCharCount, weightedLog_, kWeightedLogs) +
               EstimateBits(counts + kCharCount, kPositionCount, weightedLog_, kWeightedLogs);
    };
    double best = estimate(total) - kBlockHeaderBits;
    unsigned end = count;
    for (unsigned k = 1; k < steps; ++k) {
        for (unsigned s = 0; s < kCounts; ++s) {
            left[s] = prefix[k][s];
            right[s] = total[s] - left[s];
        }
        double bits = estimate(left) + estimate(right);
        if (bits < best) {
            best = bits;
            end = k * kSplitStep;
            std::copy(left, left + kCounts, blockCounts);
        }
    }
    return end;
}

void LzhEncoder::WriteBlock(unsigned from, unsigned to, const std::uint32_t* counts) {
    BuildCodes(counts, counts + kCharCount);
    bits_.Put(to - from, 16);
    WriteTables();
    for (unsigned i = from; i < to; ++i) {
        std::uint32_t symbol = symbols_[i];
        unsigned c = symbol & 511;
        bits_.Put(charCode_[c], charLength_[c]);
        if (c < 256) continue;
        std::uint32_t distance = symbol >> 9;
        unsigned j = PositionCode(distance);
        bits_.Put(positionCode_[j], positionLength_[j]);
        if (j > 1) bits_.Put(distance - (1u << (j - 1)), j - 1);
    }
}
