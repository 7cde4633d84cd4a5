// The match finder of the optimal parse: a binary tree per four-byte hash, of the positions of the
// last two windows ordered by the bytes that follow them, and the latest position of each
// three-byte hash.
#include <cstring>

#include "archive/lzh_encoder.h"

unsigned LzhEncoder::TreeMatches(std::uint32_t position, unsigned clip, Match* out) {
    // The walk compares up to `limit` bytes whatever `clip` is, so that the tree stays ordered;
    // the matches reported are cut to `clip`.
    const unsigned char* current = At(position);
    const unsigned left = inputEnd_ - position;
    const unsigned limit = left < kMaxMatch ? left : kMaxMatch;
    unsigned count = 0;
    unsigned best = kMinMatch - 1;
    const std::uint32_t three = current[0] | current[1] << 8 | current[2] << 16;
    std::uint32_t& head3 = head3_[three * 0x9E3779B1u >> (32 - kHash3Bits)];
    const std::uint32_t candidate3 = head3;
    head3 = position;
    if (out != nullptr && position - candidate3 <= kWindowSize) {
        const unsigned char* match = At(candidate3);
        const unsigned length = MatchLength(match, current, clip);
        if (length >= kMinMatch) {
            best = length;
            out[count++] = {static_cast<std::uint16_t>(length),
                            static_cast<std::uint16_t>(position - candidate3 - 1)};
        }
    }
    if (limit < 4) return count;

    // The new position becomes the root; the walk splits the old tree into the positions whose
    // bytes sort below it (hung on its left) and above it (on its right).
    std::uint32_t four;
    std::memcpy(&four, current, 4);
    std::uint32_t& head = head_[four * 0x9E3779B1u >> (32 - kHashBits)];
    std::uint32_t candidate = head;
    head = position;
    std::uint32_t* below = &tree_[(position & kTreeMask) * 2];
    std::uint32_t* above = below + 1;
    unsigned belowLength = 0;  // bytes every position left to the below side shares with ours
    unsigned aboveLength = 0;
    for (unsigned depth = kTreeDepth;; --depth) {
        if (depth == 0 || position - candidate > kWindowSize) {
            *below = *above = kNoPosition;
            return count;
        }
        std::uint32_t* children = &tree_[(candidate & kTreeMask) * 2];
        const unsigned char* match = At(candidate);
        unsigned length = belowLength < aboveLength ? belowLength : aboveLength;
        if (match[length] == current[length]) {
            length += MatchLength(match + length, current + length, limit - length);
            const unsigned reported = length < clip ? length : clip;
            if (out != nullptr && reported > best) {
                best = reported;
                out[count++] = {static_cast<std::uint16_t>(reported),
                                static_cast<std::uint16_t>(position - candidate - 1)};
            }
            if (length == limit) {
                // Equal as far as can be compared: the new position takes the old one's place.
                *below = children[0];
                *above = children[1];
                return count;
            }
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
}
