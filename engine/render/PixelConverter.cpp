#include "engine/render/PixelConverter.h"

#include <cstring>

namespace lark {

namespace {

// 4 x 4 Bayer matrix: every threshold once in each 4 x 4 block, neighbours far apart.
constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// floor(value * 15 / 255 + (rank + 0.5) / 16), in integers: rank 0..15 stays below one step,
// so 0 gives 0 and 255 gives 15 whatever the rank, and a larger value never gives less.
constexpr unsigned quantise(unsigned value, unsigned rank) {
    return (value * 15 * 32 + (2 * rank + 1) * 255) / (255 * 32);
}

static_assert(quantise(0, 15) == 0 && quantise(255, 0) == 15 && quantise(255, 15) == 15);

}  // namespace

std::vector<uint8_t> PixelConverter::toRgba4444(const uint8_t* rgba, int width, int rows,
                                                int firstRow) {
    std::vector<uint8_t> packed(size_t(width) * size_t(rows) * 2);
    uint8_t* out = packed.data();
    for (int row = 0; row < rows; ++row) {
        const uint8_t* ranks = kBayer[unsigned(firstRow + row) & 3];
        for (int x = 0; x < width; ++x, rgba += 4) {
            const unsigned rank = ranks[unsigned(x) & 3];
            const auto word =
                uint16_t(quantise(rgba[0], rank) << 12 | quantise(rgba[1], rank) << 8 |
                         quantise(rgba[2], rank) << 4 | quantise(rgba[3], rank));
            std::memcpy(out, &word, 2);
            out += 2;
        }
    }
    return packed;
}

}  // namespace lark
