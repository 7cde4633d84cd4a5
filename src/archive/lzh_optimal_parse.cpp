// The optimal parse of the lh5 encoder: every match a chunk offers, then the cheapest path through
// the chunk by the bit prices of the codes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "archive/lzh_encoder.h"

namespace {

constexpr unsigned kPrefetchAhead = 4;

// The first three bytes as p[0] | p[1] << 8 | p[2] << 16, read as four (a fourth byte is always
// there: the input's next one or the buffer's padding).
inline std::uint32_t Hash3(const unsigned char* p, unsigned bits) {
    std::uint32_t four;
    std::memcpy(&four, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    four = __builtin_bswap32(four);
#endif
    return (four & 0xFFFFFF) * 0x9E3779B1u >> (32 - bits);
}

inline std::uint32_t Hash4(const unsigned char* p, unsigned bits) {
    std::uint32_t four;
    std::memcpy(&four, p, 4);
    return four * 0x9E3779B1u >> (32 - bits);
}

// The number of equal leading bytes of a and b from `length` on, at most `limit`. Compares eight
// bytes at a time and may read up to seven past the limit (the input buffer's padding covers
// them); one compare settles the common case of a node that differs at once.
inline unsigned ExtendMatch(const unsigned char* a, const unsigned char* b, unsigned length,
                            unsigned limit) {
    for (;;) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y) {
            std::uint64_t differ = x ^ y;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            differ = __builtin_bswap64(differ);
#endif
            length += static_cast<unsigned>(__builtin_ctzll(differ)) / 8;
            return length < limit ? length : limit;
        }
        length += 8;
        if (length >= limit) return limit;
    }
}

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

template <bool kReport>
__attribute__((always_inline)) inline unsigned LzhEncoder::WalkTree(std::uint32_t position,
                                                                    Match* out, unsigned count,
                                                                    unsigned best) {
    // The walk compares up to `limit` bytes whatever `clip` is, so that the tree stays ordered;
    // the matches reported are cut to `clip`. A walk that only enters compares less: a node that
    // agrees with the new position that far gives up its place to it, and the repetitive data
    // inside long matches is spared comparisons of whole match lengths at each of its nodes.
    const unsigned char* current = At(position);
    const unsigned left = inputEnd_ - position;
    const unsigned most = kReport ? kMaxMatch : kEnterCompare;
    const unsigned limit = left < most ? left : most;
    if (limit < 4) return count;
    // The hash heads of a position a few ahead, whose loads would otherwise wait for the
    // mispredicted turns of this walk and the next ones (they read at most the buffer's padding).
    __builtin_prefetch(&head_[Hash4(current + kPrefetchAhead, kHashBits)]);
    __builtin_prefetch(&head3_[Hash3(current + kPrefetchAhead, kHash3Bits)]);

    // The new position becomes the root; the walk splits the old tree into the positions whose
    // bytes sort below it (hung on its left) and above it (on its right). Each side remembers how
    // many bytes every position hung on it shares with ours, so a comparison can start there.
    std::uint32_t& head = head_[Hash4(current, kHashBits)];
    std::uint32_t candidate = head;
    head = position;
    std::uint32_t* below = &tree_[(position & kTreeMask) * 2];
    std::uint32_t* above = below + 1;
    unsigned belowLength = 0;
    unsigned aboveLength = 0;
    for (unsigned depth = kReport ? kTreeDepth : kEnterDepth; depth != 0; --depth) {
        const std::uint32_t distance = position - candidate;
        if (distance > kWindowSize) break;
        std::uint32_t* children = &tree_[(candidate & kTreeMask) * 2];
        const unsigned char* match = current - distance;
        unsigned length = belowLength < aboveLength ? belowLength : aboveLength;
        length = ExtendMatch(match, current, length, limit);
        if (kReport && length > best) {
            best = length;
            out[count++] = {static_cast<std::uint16_t>(length),
                            static_cast<std::uint16_t>(distance - 1)};
        }
        if (length == limit) {
            // Equal as far as can be compared: the new position takes the old one's place.
            *below = children[0];
            *above = children[1];
            return count;
        }
        if (match[length] < current[length]) {
            *below = candidate;
            below = &children[1];
            candidate = *below;
            belowLength = length;
        } else {
            *above = candidate;
            above = &children[0];
            candidate = *above;
            aboveLength = length;
        }
    }
    *below = *above = kNoPosition;
    return count;
}

__attribute__((always_inline)) inline unsigned LzhEncoder::TreeMatches(std::uint32_t position,
                                                                       unsigned clip, Match* out) {
    const unsigned char* current = At(position);
    const unsigned left = inputEnd_ - position;
    const unsigned limit = left < kMaxMatch ? left : kMaxMatch;
    std::uint32_t& head3 = head3_[Hash3(current, kHash3Bits)];
    const std::uint32_t candidate3 = head3;
    head3 = position;
    unsigned count = 0;
    unsigned best = kMinMatch - 1;
    if (position - candidate3 <= kWindowSize) {
        const unsigned length = ExtendMatch(At(candidate3), current, 0, limit);
        if (length >= kMinMatch) {
            best = length;
            out[count++] = {static_cast<std::uint16_t>(length),
                            static_cast<std::uint16_t>(position - candidate3 - 1)};
        }
    }
    count = WalkTree<true>(position, out, count, best);
    if (clip < limit) {
        // Near the chunk's end: the matches cut to it, each kept while longer than the one before.
        unsigned kept = 0;
        for (unsigned k = 0; k < count; ++k) {
            const unsigned length = out[k].length < clip ? out[k].length : clip;
            if (kept != 0 && length <= out[kept - 1].length) break;
            out[kept++] = {static_cast<std::uint16_t>(length), out[k].distance};
        }
        count = kept;
    }
    return count;
}

__attribute__((always_inline)) inline void LzhEncoder::TreeEnter(std::uint32_t position) {
    head3_[Hash3(At(position), kHash3Bits)] = position;
    WalkTree<false>(position, nullptr, 0, 0);
}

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
            AddMatch(end - at, pathDistance_[k]);
        at = end;
    }
    PricesFromPath(steps);
    position_ = base + n;
}

void LzhEncoder::StartPath(unsigned n) {
    cost_[0] = 0;
    std::fill(cost_ + 1, cost_ + n + 1, kUnreached);
}

__attribute__((always_inline)) inline void LzhEncoder::RelaxLiteral(unsigned i) {
    const std::int32_t literal = (cost_[i] & ~kStepMask) + offer_[*At(position_ + i)];
    cost_[i + 1] = literal < cost_[i + 1] ? literal : cost_[i + 1];
}

__attribute__((always_inline)) inline void LzhEncoder::RelaxMatches(unsigned i, unsigned first,
                                                                    unsigned last) {
    // Four lengths of a match are priced at once. Lanes past the match's own length (or past
    // the chunk's end, which the arrays' padding covers) are loaded and stored unchanged.
    typedef std::int32_t Lanes __attribute__((vector_size(16)));
    const Lanes lane = {0, 1, 2, 3};
    if (first == last) return;
    const std::int32_t here = cost_[i] & ~kStepMask;
    // Every length up to each match's own, at that match's distance; a long match only whole.
    unsigned length = kMinMatch;
    if (matches_[last - 1].length >= kWholeMatch) {
        first = last - 1;
        length = matches_[first].length;
    }
    for (unsigned k = first; k < last; ++k) {
        const Match match = matches_[k];
        const std::int32_t from =
            here +
            static_cast<std::int32_t>(positionPrice_[PositionCode(match.distance)] << kStepBits);
        const std::int32_t longest = match.length;
        Lanes lengths = static_cast<std::int32_t>(length) + lane;
        for (; length <= match.length; length += 4) {
            Lanes offer;
            Lanes cost;
            std::memcpy(&offer, &offer_[length + 253], sizeof offer);
            std::memcpy(&cost, &cost_[i + length], sizeof cost);
            const Lanes offered = offer + from;
            const Lanes better = (offered < cost) & (lengths <= longest);
            cost = better ? offered : cost;
            std::memcpy(&cost_[i + length], &cost, sizeof cost);
            lengths += 4;
        }
        length = match.length + 1u;
    }
}

void LzhEncoder::CollectMatches(unsigned n) {
    // The first path is taken as the matches come: a position's cost is final once every
    // position before it has been relaxed.
    const std::uint32_t base = position_;
    StartPath(n);
    unsigned used = 0;
    for (unsigned i = 0; i < n;) {
        matchStart_[i] = used;
        RelaxLiteral(i);
        const std::uint32_t position = base + i;
        const unsigned clip = n - i < kMaxMatch ? n - i : kMaxMatch;
        ++i;
        if (inputEnd_ - position < kMinMatch) continue;
        if (clip < kMinMatch || used + kMaxTreeMatches > kMatchCapacity) {
            TreeEnter(position);
            continue;
        }
        const unsigned count = TreeMatches(position, clip, matches_ + used);
        RelaxMatches(i - 1, used, used + count);
        used += count;
        const unsigned best = count != 0 ? matches_[used - 1].length : 0;
        if (best >= kWholeMatch) {
            // A long match is taken as it is: the positions it covers are only entered.
            for (unsigned k = 1; k < best; ++k, ++i) {
                if (inputEnd_ - (position + k) >= kMinMatch) TreeEnter(position + k);
                matchStart_[i] = used | kSkipped;
                RelaxLiteral(i);
            }
        }
    }
    matchStart_[n] = used;
}

void LzhEncoder::ShortestPath(unsigned n) {
    StartPath(n);
    for (unsigned i = 0; i < n; ++i) {
        RelaxLiteral(i);
        if (!(matchStart_[i] & kSkipped))
            RelaxMatches(i, matchStart_[i], matchStart_[i + 1] & ~kSkipped);
    }
}

unsigned LzhEncoder::TracePath(unsigned n) {
    // The ends of the steps, last first. A match step of length l from position j took the first
    // of j's matches that is as long (matches grow in length).
    unsigned steps = 0;
    for (unsigned end = n; end > 0;) {
        const unsigned length = kMaxMatch - (cost_[end] & kStepMask);
        path_[steps] = static_cast<std::uint16_t>(end);
        end -= length;
        if (length > 1) {
            unsigned k = matchStart_[end] & ~kSkipped;
            while (matches_[k].length < length)
                ++k;
            pathDistance_[steps] = matches_[k].distance;
        }
        ++steps;
    }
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
            ++positionCount[PositionCode(pathDistance_[k])];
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
    MakeOffers();
}

void LzhEncoder::MakeOffers() {
    for (unsigned s = 0; s < kCharCount; ++s)
        offer_[s] = static_cast<std::int32_t>(charPrice_[s] << kStepBits |
                                              (kMaxMatch - (s < 256 ? 1 : s - 253)));
}
