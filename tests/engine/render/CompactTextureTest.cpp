// Pictures held on the device at 16 bits a pixel (RGBA 4:4:4:4): converted on the decode
// workers band by band or at upload, drawn as converted, while CPU readers keep RGBA8.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/PictureDecoder.h"
#include "engine/render/PixelConverter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/render/OffscreenSurface.h"

namespace {

using lark::Texture2D;

std::vector<uint8_t> decoded(const std::string& path) {
    lark::PictureDecoder::Picture picture;
    lark::PictureDecoder::decode(path, picture);
    return picture.rgba;
}

// What the device shows of a 4:4:4:4 texel, each channel 0..15 widened back to 0..255.
lark::Color4B widened(const std::vector<uint8_t>& packed, size_t index) {
    uint16_t word = 0;
    std::memcpy(&word, packed.data() + index * 2, 2);
    return {uint8_t((word >> 12) * 17), uint8_t((word >> 8 & 15) * 17),
            uint8_t((word >> 4 & 15) * 17), uint8_t((word & 15) * 17)};
}

TEST(Texture2D, ACompactPicturesBandsComeConvertedFromTheWorkersAndItsPixelsStayRgba8) {
    const std::string path = std::string(MEADOW_ASSETS_DIR) + "/en_thief.png";
    const std::vector<uint8_t> reference = decoded(path);
    Texture2D* sheet = Texture2D::createWithFile(path);
    ASSERT_NE(sheet, nullptr);
    sheet->setDeviceFormat(lark::DeviceFormat::Rgba4444);
    const int wide = sheet->getPixelsWide();
    // Bands of 101 rows: their first rows fall on every row of the dither's four.
    sheet->decodeInBands(size_t(wide) * 4 * 101);
    ASSERT_TRUE(sheet->isDecodingInBands());
    int row = 0;
    while (sheet->isDecodingInBands()) {
        const Texture2D::Band band = sheet->takeBand();
        ASSERT_GT(band.rows, 0);
        EXPECT_EQ(band.firstRow, row);
        ASSERT_EQ(band.pixels.size(), size_t(band.rows) * size_t(wide) * 2) << "2 bytes a pixel";
        // Converted where it sits in the whole picture, so the bands join without a seam.
        EXPECT_TRUE(band.pixels ==
                    lark::PixelConverter::toRgba4444(reference.data() + size_t(row) * wide * 4,
                                                     wide, band.rows, row))
            << "band from row " << row;
        row += band.rows;
    }
    EXPECT_EQ(row, sheet->getPixelsHigh());
    EXPECT_TRUE(sheet->getPixels() == reference) << "CPU readers still get RGBA8";
}

// Five pixels wide (rows of 10 bytes, not a multiple of 4), each row its own colour: red and
// blue on 4-bit steps, which 4:4:4:4 holds exactly, green at 8, which it cannot.
Texture2D* compactStripes() {
    std::vector<uint8_t> rgba;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 5; ++column) {
            rgba.insert(rgba.end(), {uint8_t(34 * row), 8, uint8_t(255 - 34 * row), 255});
        }
    }
    Texture2D* picture = Texture2D::createWithPixels(5, 8, std::move(rgba));
    picture->setDeviceFormat(lark::DeviceFormat::Rgba4444);
    return picture;
}

class CompactUploadTest : public lark::testing::OffscreenSurface {
  protected:
    // Every texel as the device holds it: each row's own colour (the last column too, which a
    // wrong row length would take from the next row), green dithered to 0 or 17.
    void expectStripesAt16Bits(Texture2D* picture) {
        for (int row = 0; row < 8; ++row) {
            for (int column : {0, 2, 4}) {
                const lark::Color4B shown = drawnTexel(picture, column, row);
                EXPECT_TRUE(lark::testing::near(
                    shown, lark::Color4B{uint8_t(34 * row), shown.g, uint8_t(255 - 34 * row), 255}))
                    << "row " << row << " column " << column;
                EXPECT_TRUE(shown.g <= 2 || (shown.g >= 15 && shown.g <= 19))
                    << "green 8 held in 4 bits shows as 0 or 17, not " << int(shown.g);
            }
        }
    }
};

TEST_F(CompactUploadTest, APictureUploadedWholeIsHeldAtSixteenBitsAPixel) {
    Texture2D* picture = compactStripes();
    picture->retain();
    expectStripesAt16Bits(picture);
    EXPECT_FALSE(picture->getPixels().empty()) << "made in memory: its RGBA8 stays";
    EXPECT_EQ(picture->getPixels()[1], 8) << "as it was given";
    picture->release();
}

TEST_F(CompactUploadTest, APictureUploadedInBandsIsHeldAtSixteenBitsAPixel) {
    Texture2D* picture = compactStripes();
    picture->retain();
    const size_t deviceRow = 5 * 2;
    const lark::Renderer::TextureUpload first = renderer().prepareTexture(picture, 3 * deviceRow);
    EXPECT_EQ(first.bytes, 3 * deviceRow) << "three rows as the device holds them";
    EXPECT_FALSE(first.finished);
    while (!renderer().prepareTexture(picture, 3 * deviceRow).finished) {
    }
    EXPECT_TRUE(renderer().isOnDevice(*picture));
    expectStripesAt16Bits(picture);
    picture->release();
}

TEST_F(CompactUploadTest, ASheetNamedCompactToTheCacheReachesTheDeviceConverted) {
    lark::TextureCache* cache = lark::TextureCache::getInstance();
    cache->removeAllTextures();
    const std::string path = std::string(MEADOW_ASSETS_DIR) + "/en_thief.png";
    cache->setDeviceFormat("en_thief.png", lark::DeviceFormat::Rgba4444);
    Texture2D* sheet = cache->addImage(path);
    Texture2D* other = cache->addImage(std::string(MEADOW_ASSETS_DIR) + "/en_guard.png");
    // Only the picture named; the rule is by file name, not by folder.
    cache->setDeviceFormat("en_thief.png", lark::DeviceFormat::Rgba8888);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(sheet->getDeviceFormat(), lark::DeviceFormat::Rgba4444);
    EXPECT_EQ(other->getDeviceFormat(), lark::DeviceFormat::Rgba8888);
    EXPECT_EQ(cache->deviceFormatFor(path), lark::DeviceFormat::Rgba8888) << "the rule undone";
    sheet->retain();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!renderer().isOnDevice(*sheet) && std::chrono::steady_clock::now() < deadline) {
        cache->uploadDecodedTextures(renderer(), lark::TextureCache::kBandBytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(renderer().isOnDevice(*sheet));

    // Texels of several bands show as converted, a band's first row among them.
    const std::vector<uint8_t> reference = decoded(path);
    const int wide = sheet->getPixelsWide();
    const int high = sheet->getPixelsHigh();
    const std::vector<uint8_t> packed =
        lark::PixelConverter::toRgba4444(reference.data(), wide, high, 0);
    int probed = 0;
    for (int row : {3, 128, 600, 1100, high - 2}) {
        const int column = lark::testing::firstOpaqueColumn(reference, wide, row);
        if (column < 0) {
            continue;
        }
        const size_t at = size_t(row) * size_t(wide) + size_t(column);
        EXPECT_TRUE(lark::testing::near(drawnTexel(sheet, column, row), widened(packed, at), 2))
            << "row " << row << " column " << column;
        ++probed;
    }
    EXPECT_GE(probed, 3);
    sheet->release();
    cache->removeAllTextures();
}

}  // namespace
