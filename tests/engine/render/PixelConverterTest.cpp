// RGBA8 to the device's 16-bit RGBA 4:4:4:4: exact ends, colour kept within alpha, flat areas
// keeping their average, and bands converted apart matching the whole picture.
#include "engine/render/PixelConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using lark::PixelConverter;

struct Texel {
    unsigned r, g, b, a;  // 0..15
};

// Red sits in the top four bits and alpha in the lowest, so the word 0x12EF unpacks to {1, 2, 14,
// 15}. The index counts texels, not bytes. Copying with memcpy reads the word in the machine's own
// byte order and asks no alignment of the byte buffer.
Texel texelAt(const std::vector<uint8_t>& packed, size_t index) {
    uint16_t word = 0;
    std::memcpy(&word, packed.data() + index * 2, 2);
    return {unsigned(word >> 12), unsigned(word >> 8) & 15, unsigned(word >> 4) & 15,
            unsigned(word) & 15};
}

// A `width` x `height` picture of one premultiplied colour.
std::vector<uint8_t> flat(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {r, g, b, a});
    }
    return rgba;
}

TEST(PixelConverter, EndsStayExactAndChannelsKeepTheirPlaceEverywhereInTheDither) {
    struct Case {
        uint8_t r, g, b, a;
        Texel expected;
    };
    // A 4-bit level n stands for n * 17 in eight bits (15 * 17 = 255), so the values here fall
    // exactly on a level: 238 / 17 = 14. The last case gives each channel a different value, so
    // swapped channels show.
    const Case cases[] = {
        {0, 0, 0, 0, {0, 0, 0, 0}},         {255, 255, 255, 255, {15, 15, 15, 15}},
        {255, 0, 0, 255, {15, 0, 0, 15}},   {0, 255, 0, 255, {0, 15, 0, 15}},
        {0, 0, 255, 255, {0, 0, 15, 15}},   {0, 0, 0, 255, {0, 0, 0, 15}},
        {17, 34, 238, 255, {1, 2, 14, 15}},  // steps of 4 bits convert without dither
    };
    for (const Case& c : cases) {
        // 4 x 4 covers every threshold of the dither; an odd width moves the rows' phase.
        for (int width : {4, 5}) {
            const std::vector<uint8_t> packed =
                PixelConverter::toRgba4444(flat(width, 4, c.r, c.g, c.b, c.a).data(), width, 4, 0);
            // Two bytes a texel and no padding between rows: a width of 5 must give 40 bytes.
            ASSERT_EQ(packed.size(), size_t(width) * 4 * 2);
            for (size_t i = 0; i < size_t(width) * 4; ++i) {
                const Texel t = texelAt(packed, i);
                EXPECT_EQ(t.r, c.expected.r) << int(c.r) << " at " << i;
                EXPECT_EQ(t.g, c.expected.g) << int(c.g) << " at " << i;
                EXPECT_EQ(t.b, c.expected.b) << int(c.b) << " at " << i;
                EXPECT_EQ(t.a, c.expected.a) << int(c.a) << " at " << i;
            }
        }
    }
}

// Premultiplied colour above alpha adds light where the sprite is see-through: a glowing rim.
TEST(PixelConverter, ColourNeverRisesAboveAlphaAtAnyPlaceOfTheDither) {
    std::vector<uint8_t> rgba;
    // Lists each alpha with each colour up to it, 256 * 257 / 2 = 32896 pixels. Green takes half
    // the colour, so a channel well below alpha is tried as well.
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int colour = 0; colour <= alpha; ++colour) {
            rgba.insert(rgba.end(),
                        {uint8_t(colour), uint8_t(colour / 2), uint8_t(colour), uint8_t(alpha)});
        }
    }
    const int pixels = int(rgba.size() / 4);
    // Every pixel once at each of the sixteen places of the 4 x 4 dither.
    for (int shift = 0; shift < 16; ++shift) {
        // Rotating the list by shift % 4 pixels changes each pixel's column in the dither, and the
        // pixels cut from the front return at the end. The picture is one row high, so the
        // dither's row comes from the last argument, shift / 4. Shift 6 thus means two columns
        // along in dither row 1.
        std::vector<uint8_t> shifted(rgba.begin() + (shift % 4) * 4, rgba.end());
        shifted.insert(shifted.end(), rgba.begin(), rgba.begin() + (shift % 4) * 4);
        const std::vector<uint8_t> packed =
            PixelConverter::toRgba4444(shifted.data(), pixels, 1, shift / 4);
        for (int i = 0; i < pixels; ++i) {
            const Texel t = texelAt(packed, size_t(i));
            ASSERT_LE(t.r, t.a) << "pixel " << i << " shift " << shift;
            ASSERT_LE(t.g, t.a) << "pixel " << i << " shift " << shift;
            ASSERT_LE(t.b, t.a) << "pixel " << i << " shift " << shift;
        }
    }
}

TEST(PixelConverter, AFlatGreyKeepsItsAverageThroughTheDither) {
    for (int grey : {1, 8, 40, 100, 128, 137, 200, 247, 254}) {
        const int side = 16;
        // A side of 16 holds whole 4 x 4 tiles, so starting at row 3 moves the pattern without
        // changing how often each threshold occurs.
        const std::vector<uint8_t> packed = PixelConverter::toRgba4444(
            flat(side, side, uint8_t(grey), uint8_t(grey), uint8_t(grey), 255).data(), side, side,
            3);
        double sum = 0;
        unsigned lowest = 15;
        unsigned highest = 0;
        for (size_t i = 0; i < size_t(side * side); ++i) {
            const Texel t = texelAt(packed, i);
            // Multiplying by 17 brings a level back to 0..255. Grey 100 lies between levels 5 (85)
            // and 6 (102): fourteen texels in sixteen at 6 and two at 5 average 99.875.
            sum += t.g * 17.0;
            lowest = std::min(lowest, t.g);
            highest = std::max(highest, t.g);
        }
        // Sixteen thresholds: within half of a sixteenth of a 4-bit step (17 / 32).
        EXPECT_NEAR(sum / (side * side), grey, 0.54) << grey;
        EXPECT_LE(highest - lowest, 1u) << grey << ": only the two nearest levels";
    }
}

TEST(PixelConverter, BandsStartingAtAnyRowJoinIntoTheWholePicturesResult) {
    const int width = 7;
    const int height = 23;
    // A fixed seed gives the same picture on each run, so a failure can be repeated.
    std::mt19937 random(15);
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i + 3] = uint8_t(random());
        for (size_t c = 0; c < 3; ++c) {
            // The remainder keeps colour within 0..alpha, as premultiplied pixels require. With
            // alpha 0 it divides by 1 and gives 0.
            rgba[i + c] = uint8_t(random() % (rgba[i + 3] + 1u));
        }
    }
    const std::vector<uint8_t> whole = PixelConverter::toRgba4444(rgba.data(), width, height, 0);
    for (int bandRows : {1, 2, 3, 5, 22}) {
        std::vector<uint8_t> banded;
        for (int first = 0; first < height; first += bandRows) {
            const int rows = std::min(bandRows, height - first);
            // Passing `first` lets the dither carry on where the band above stopped. Bands of 4
            // rows would match even if each restarted the pattern, so the heights listed here
            // avoid multiples of 4.
            const std::vector<uint8_t> band = PixelConverter::toRgba4444(
                rgba.data() + size_t(first) * width * 4, width, rows, first);
            banded.insert(banded.end(), band.begin(), band.end());
        }
        EXPECT_TRUE(banded == whole) << "bands of " << bandRows << " rows";
    }
}

}  // namespace
