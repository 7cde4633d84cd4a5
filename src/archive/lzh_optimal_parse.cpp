// The optimal parse of the lh5 encoder: every match a chunk offers, then the cheapest path through
// the chunk by the bit prices of the codes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "archive/lzh_encoder.h"

namespace {

constexpr std::int32_t kUnreached = 0x7FFFFFFF;

// The weight of one use of a symbol in the chunk just parsed; the counts of the chunks before it
// halve with each chunk.
constexpr std::uint32_t kUseWeight = 8;

// The price in 1/16 bit of a symbol of weight `count` in `total`, an unseen one as half a use.
// While fewer than three uses are counted (a chunk without matches leaves the positions so) an
// unseen symbol's half use can outweigh the total; its price is then 0, not negative.
std::uint32_t Price(std::uint32_t count, std::uint32_t total) {
    double bits = std::log2((total + 1.0) / (count != 0 ? count : kUseWeight / 2.0));
    return static_cast<std::uint32_t>(std::clamp(bits, 0.0, 16.0) * 16 + 0.5);
}

}  // namespace

void LzhEncoder::ProcessOptimal(bool final) {
    for (;;) {
        const std::uint32_t left = inputEnd_ - position_;
        if (left == 0 || (!final && left < kChunk + kLookahead)) return;
        ParseChunk(left < kChunk ? left : kChunk);
    }
}

void LzhEncoder::ParseChunk(unsigned n) {
    const std::uint32_t base = position_;
    CollectMatches(n);
    ShortestPath(n);
    if (base == 0) {
        // A stream's first chunk is priced by guesses; its path's own prices do better.
        PricesFromPath(TracePath(n));
        ShortestPath(n);
    }
    const unsigned steps = TracePath(n);
    unsigned at = 0;
    for (unsigned k = steps; k-- > 0;) {
        const unsigned end = path_[k];
        if (end - at == 1)
            AddLiteral(*At(base + at));
        else
            AddMatch(end - at, step_[end] >> 16);
        at = end;
    }
    PricesFromPath(steps);
    position_ = base + n;
}

void LzhEncoder::ShortestPath(unsigned n) {
    // Four lengths of a match are priced at once. Lanes past the match's own length (or past
    // the chunk's end, which the arrays' padding covers) are loaded and stored unchanged.
    typedef std::int32_t Lanes __attribute__((vector_size(16)));
    const Lanes lane = {0, 1, 2, 3};
    const std::uint32_t base = position_;
    cost_[0] = 0;
    std::fill(cost_ + 1, cost_ + n + 1, kUnreached);
    for (unsigned i = 0; i < n; ++i) {
        const std::int32_t here = cost_[i];
        const std::int32_t literal = here + static_cast<std::int32_t>(charPrice_[*At(base + i)]);
        const bool cheaper = literal < cost_[i + 1];
        cost_[i + 1] = cheaper ? literal : cost_[i + 1];
        step_[i + 1] = cheaper ? 1 : step_[i + 1];
        if (matchStart_[i] & kSkipped) continue;
        unsigned first = matchStart_[i];
        const unsigned last = matchStart_[i + 1] & ~kSkipped;
        if (first == last) continue;
        // Every length up to each match's own, at that match's distance; a long match only whole.
        unsigned length = kMinMatch;
        if (matches_[last - 1].length >= kWholeMatch) {
            first = last - 1;
            length = matches_[first].length;
        }
        for (unsigned k = first; k < last; ++k) {
            const Match match = matches_[k];
            const std::int32_t distance =
                here + static_cast<std::int32_t>(positionPrice_[PositionCode(match.distance)]);
            // The steps the lanes offer (length, and distance << 16), below `end` while the
            // length is the match's own or shorter.
            const std::int32_t tag = static_cast<std::int32_t>(match.distance) << 16;
            const std::int32_t end = tag + match.length + 1;
            Lanes offers = (tag + static_cast<std::int32_t>(length)) + lane;
            for (; length <= match.length; length += 4) {
                Lanes price;
                Lanes cost;
                Lanes step;
                std::memcpy(&price, &charPrice_[length + 253], sizeof price);
                std::memcpy(&cost, &cost_[i + length], sizeof cost);
                std::memcpy(&step, &step_[i + length], sizeof step);
                const Lanes offered = price + distance;
                const Lanes better = (offered < cost) & (offers < end);
                cost = better ? offered : cost;
                step = better ? offers : step;
                std::memcpy(&cost_[i + length], &cost, sizeof cost);
                std::memcpy(&step_[i + length], &step, sizeof step);
                offers += 4;
            }
            length = match.length + 1u;
        }
    }
}

unsigned LzhEncoder::TracePath(unsigned n) {
    // The ends of the steps, last first.
    unsigned steps = 0;
    for (unsigned end = n; end > 0; end -= step_[end] & 0xFFFF)
        path_[steps++] = static_cast<std::uint16_t>(end);
    return steps;
}

void LzhEncoder::PricesFromPath(unsigned steps) {
    std::uint32_t charCount[kCharCount] = {};
    std::uint32_t positionCount[kPositionCount] = {};
    const std::uint32_t base = position_;
    unsigned at = 0;
    for (unsigned k = steps; k-- > 0;) {
        const unsigned end = path_[k];
        if (end - at == 1) {
            ++charCount[*At(base + at)];
        } else {
            ++charCount[end - at + 253];
            ++positionCount[PositionCode(step_[end] >> 16)];
        }
        at = end;
    }
    std::uint32_t symbols = 0;
    for (unsigned s = 0; s < kCharCount; ++s) {
        charWeight_[s] = charWeight_[s] / 2 + charCount[s] * kUseWeight;
        symbols += charWeight_[s];
    }
    std::uint32_t matches = 0;
    for (unsigned j = 0; j < kPositionCount; ++j) {
        positionWeight_[j] = positionWeight_[j] / 2 + positionCount[j] * kUseWeight;
        matches += positionWeight_[j];
    }
    for (unsigned s = 0; s < kCharCount; ++s)
        charPrice_[s] = Price(charWeight_[s], symbols);
    for (unsigned j = 0; j < kPositionCount; ++j)
        positionPrice_[j] = Price(positionWeight_[j], matches) + (j > 1 ? j - 1 : 0) * 16;
}
