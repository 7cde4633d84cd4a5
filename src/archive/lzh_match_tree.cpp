// The match finder of the optimal parse: a binary tree per four-byte hash, of the positions of the
// last two windows ordered by the bytes that follow them, and the latest position of each
// three-byte hash.
#include <cstring>

#include "archive/lzh_encoder.h"

namespace {

constexpr unsigned kPrefetchAhead = 4;

inline std::uint32_t Hash3(const unsigned char* p, unsigned bits) {
    const std::uint32_t three = p[0] | p[1] << 8 | p[2] << 16;
    return three * 0x9E3779B1u >> (32 - bits);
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

}  // namespace

template <bool kReport>
__attribute__((always_inline)) inline unsigned LzhEncoder::WalkTree(std::uint32_t position,
                                                                    unsigned clip, Match* out,
                                                                    unsigned count, unsigned best) {
    // The walk compares up to `limit` bytes whatever `clip` is, so that the tree stays ordered;
    // the matches reported are cut to `clip`.
    const unsigned char* current = At(position);
    const unsigned left = inputEnd_ - position;
    const unsigned limit = left < kMaxMatch ? left : kMaxMatch;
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
        if (kReport) {
            const unsigned reported = length < clip ? length : clip;
            if (reported > best) {
                best = reported;
                out[count++] = {static_cast<std::uint16_t>(reported),
                                static_cast<std::uint16_t>(distance - 1)};
            }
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
    std::uint32_t& head3 = head3_[Hash3(current, kHash3Bits)];
    const std::uint32_t candidate3 = head3;
    head3 = position;
    unsigned count = 0;
    unsigned best = kMinMatch - 1;
    if (position - candidate3 <= kWindowSize) {
        const unsigned length = ExtendMatch(At(candidate3), current, 0, clip);
        if (length >= kMinMatch) {
            best = length;
            out[count++] = {static_cast<std::uint16_t>(length),
                            static_cast<std::uint16_t>(position - candidate3 - 1)};
        }
    }
    return WalkTree<true>(position, clip, out, count, best);
}

__attribute__((always_inline)) inline void LzhEncoder::TreeEnter(std::uint32_t position) {
    head3_[Hash3(At(position), kHash3Bits)] = position;
    WalkTree<false>(position, 0, nullptr, 0, 0);
}

void LzhEncoder::CollectMatches(unsigned n) {
    const std::uint32_t base = position_;
    unsigned used = 0;
    for (unsigned i = 0; i < n;) {
        matchStart_[i] = used;
        const std::uint32_t position = base + i;
        const unsigned clip = n - i < kMaxMatch ? n - i : kMaxMatch;
        ++i;
        if (inputEnd_ - position < kMinMatch) continue;
        if (clip < kMinMatch || used + kMaxTreeMatches > kMatchCapacity) {
            TreeEnter(position);
            continue;
        }
        const unsigned count = TreeMatches(position, clip, matches_ + used);
        used += count;
        const unsigned best = count != 0 ? matches_[used - 1].length : 0;
        if (best >= kWholeMatch) {
            // A long match is taken as it is: the positions it covers are only entered.
            for (unsigned k = 1; k < best; ++k, ++i) {
                if (inputEnd_ - (position + k) >= kMinMatch) TreeEnter(position + k);
                matchStart_[i] = used | kSkipped;
            }
        }
    }
    matchStart_[n] = used;
}
