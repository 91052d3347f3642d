// How "rank_counts" buckets the scores of a board, for the code that keeps the counts and the
// code that ranks by them.
#pragma once

#include <cstdint>

namespace rank_buckets {

// The levels of "rank_counts": level L counts the players per bucket score >> (8 * L). A
// rank sums at most 256 counts of each level below the top (scores below 2^31 make at most
// 128 buckets there).
inline constexpr int LEVELS = 4;
inline constexpr int LEVEL_BITS = 8;
inline constexpr int TOP = LEVELS - 1;
inline constexpr int64_t FAN_OUT = 1 << LEVEL_BITS;  // buckets of one level inside one of the next

inline int64_t bucketOf(int64_t score, int level) {
    return score >> (LEVEL_BITS * level);
}

}  // namespace rank_buckets
