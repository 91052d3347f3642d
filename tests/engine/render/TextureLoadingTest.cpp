// Pictures read lazily: sizes at once, pixels on demand or on a worker, the CPU copy dropped
// once the device holds it and decoded again when a new device needs it.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/render/OffscreenSurface.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using lark::Texture2D;

const std::string kPicture = std::string(MEADOW_TEST_FIXTURES) + "/atlas/mini.png";

// What SDL_image makes of a file, premultiplied: the reference for every decoder path.
std::vector<uint8_t> decodedBySdlImage(const std::string& path) {
    // An unreadable file gives an empty vector, so a caller must check the size before relying on
    // the pixels.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return {};
    }
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, the order the
    // decoder's pixels are compared in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<uint8_t> pixels;
    for (int row = 0; row < rgba->h; ++row) {
        // A surface's rows may be padded, so the step between them is `pitch`, while only w * 4
        // bytes of each are copied.
        const auto* line = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        pixels.insert(pixels.end(), line, line + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    // SDL_image gives PNG colours not multiplied by alpha, so without this step half-transparent
    // pixels would differ from the decoder's.
    lark::PictureDecoder::premultiply(pixels);
    return pixels;
}

TEST(PictureDecoder, EveryShippedPictureDecodesAsSdlImageDecodesIt) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(MEADOW_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const std::string path = entry.path().string();
        lark::PictureDecoder::Picture picture;
        ASSERT_TRUE(lark::PictureDecoder::decode(path, picture)) << path;
        // The header-only reader is held to the size the full decode found, since textures report
        // their size before any pixels exist.
        int width = 0;
        int height = 0;
        ASSERT_TRUE(lark::PictureDecoder::readPngSize(path, width, height)) << path;
        EXPECT_EQ(width, picture.width) << path;
        EXPECT_EQ(height, picture.height) << path;
        EXPECT_TRUE(picture.rgba == decodedBySdlImage(path)) << path;
        ++checked;
    }
    // Without a count, a folder holding no pictures would pass with nothing compared.
    EXPECT_GT(checked, 20);
}

TEST(PictureDecoder, ShippedPicturesReadInBandsGiveTheWholePicturesPixels) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(MEADOW_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const std::string path = entry.path().string();
        auto reader = lark::PictureDecoder::BandReader::open(path);
        ASSERT_TRUE(reader) << path;
        lark::PictureDecoder::Picture whole;
        ASSERT_TRUE(lark::PictureDecoder::decode(path, whole)) << path;
        std::vector<uint8_t> banded;
        // The reader keeps its own place, and the last band may be shorter than asked: a picture
        // of 100 rows comes as 37, 37 and 26. Joined in order, the bands must equal the whole
        // decode byte for byte.
        while (reader->rowsRead() < reader->height()) {
            const std::vector<uint8_t> band = reader->readRows(37);
            ASSERT_FALSE(band.empty()) << path;
            banded.insert(banded.end(), band.begin(), band.end());
        }
        EXPECT_TRUE(banded == whole.rgba) << path;
        EXPECT_TRUE(reader->readRows(37).empty()) << "nothing after the last row";
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST(PictureDecoder, NonPicturesAndTruncatedPicturesAreRefused) {
    TempFolder folder;
    folder.write("text.png", "not a picture at all");
    std::ifstream in(kPicture, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG's signature and header chunk take its first 33 bytes, so half of the file keeps them
    // and loses the later part of the pixel data.
    folder.write("cut.png", bytes.substr(0, bytes.size() / 2));
    lark::PictureDecoder::Picture picture;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(lark::PictureDecoder::decode(folder.file("text.png"), picture));
    EXPECT_FALSE(lark::PictureDecoder::readPngSize(folder.file("text.png"), width, height));
    EXPECT_FALSE(lark::PictureDecoder::decode(folder.file("missing.png"), picture));
    // The header is whole, so the size is known; the body is not, so nothing decodes.
    EXPECT_TRUE(lark::PictureDecoder::readPngSize(folder.file("cut.png"), width, height));
    EXPECT_FALSE(lark::PictureDecoder::decode(folder.file("cut.png"), picture));
    EXPECT_FALSE(lark::PictureDecoder::BandReader::open(folder.file("text.png")));
    EXPECT_FALSE(lark::PictureDecoder::BandReader::open(folder.file("missing.png")));
    auto cutBands = lark::PictureDecoder::BandReader::open(folder.file("cut.png"));
    ASSERT_TRUE(cutBands) << "its header is whole";
    // One unreadable row fails the whole band. The reader then counts itself as finished, so a
    // loop that runs while rowsRead() is below height() still ends.
    EXPECT_TRUE(cutBands->readRows(cutBands->height()).empty()) << "its rows are not";
    EXPECT_EQ(cutBands->rowsRead(), cutBands->height()) << "and nothing more is read";
    // Creating the texture needs just the header, so the cut file yields an object and its damage
    // appears at getPixels(). The text file has no header to read and gives null at once.
    Texture2D* cut = Texture2D::createWithFile(folder.file("cut.png"));
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->getPixels().empty()) << "drawn empty rather than from garbage";
    EXPECT_EQ(Texture2D::createWithFile(folder.file("text.png")), nullptr);
}

// A PNG claiming these dimensions with the pixels of one row at most: a few dozen bytes that a
// reader trusting the header answers with an allocation of width x height x 4.
std::string pngClaiming(uint32_t width, uint32_t height) {
    // PNG stores its numbers with the highest byte first: 100000 is 0x000186A0 and becomes the
    // bytes 00 01 86 A0.
    auto bigEndian = [](uint32_t n) {
        return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    };
    // The length counts the data alone, while the checksum covers type and data together. Both
    // must be right, or a reader could refuse the file for a broken chunk instead of for its
    // dimensions.
    auto chunk = [&](const std::string& type, const std::string& data) {
        std::string typed = type + data;
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
        return bigEndian(uint32_t(data.size())) + typed + bigEndian(uint32_t(crc));
    };
    // 8-bit RGBA, no interlacing.
    const std::string header =
        bigEndian(width) + bigEndian(height) + std::string("\x08\x06\0\0\0", 5);
    // An RGBA row takes one filter byte and four bytes a pixel, so these 16 bytes hold three
    // pixels at best, against 400001 for a row 100000 wide.
    const std::string row(16, '\0');
    // The buffer starts at zlib's worst-case size. compress() writes the real length into
    // packedSize, and the resize drops the unused tail, which would otherwise become part of the
    // chunk.
    std::string packed(compressBound(uLong(row.size())), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(row.data()), uLong(row.size()));
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", "");
}

TEST(PictureDecoder, PicturesWithASidePastTheLimitAreRefusedBeforeDecoding) {
    TempFolder folder;
    const int side = lark::PictureDecoder::MAX_SIDE;
    folder.write("wide.png", pngClaiming(uint32_t(side) + 1, 1));
    // Believing this header would mean 100000 x 100000 x 4 bytes, 40 GB. The file one pixel past
    // the limit tests the boundary itself.
    folder.write("bomb.png", pngClaiming(100000, 100000));
    folder.write("edge.png", pngClaiming(uint32_t(side), 1));
    int width = 0;
    int height = 0;
    for (const char* name : {"wide.png", "bomb.png"}) {
        lark::PictureDecoder::Picture picture;
        EXPECT_FALSE(lark::PictureDecoder::readPngSize(folder.file(name), width, height)) << name;
        EXPECT_FALSE(lark::PictureDecoder::decode(folder.file(name), picture)) << name;
        EXPECT_TRUE(picture.rgba.empty()) << name;
        EXPECT_EQ(Texture2D::createWithFile(folder.file(name)), nullptr) << name;
    }
    // At the limit the header is believed; the missing rows then fail the decode.
    ASSERT_TRUE(lark::PictureDecoder::readPngSize(folder.file("edge.png"), width, height));
    EXPECT_EQ(width, side);
    EXPECT_EQ(height, 1);
}

// A pool that holds one picture ahead: what it decoded waits to be taken before the next
// starts, unless that next one is waited for.
TEST(PictureDecoder, DecodesAheadNoFurtherThanItsLimitUntilThePixelsAreTaken) {
    const std::vector<uint8_t> reference = decodedBySdlImage(kPicture);
    const size_t bytes = reference.size();
    ASSERT_GT(bytes, 0u);
    // The limit is exactly one picture's bytes, so a second decode fits only after the first has
    // been taken or dropped.
    lark::PictureDecoder pool(bytes);
    lark::PictureDecoder::Pending first = pool.decodeInBackground(kPicture, bytes);
    lark::PictureDecoder::Pending second = pool.decodeInBackground(kPicture, bytes);
    // Waiting on the future itself does not take the pixels, so they go on counting towards the
    // limit. pool.wait() is what hands them over and makes room.
    first.result.wait();
    EXPECT_EQ(pool.bytesAhead(), bytes) << "the first is held, the second not started";
    EXPECT_NE(second.result.wait_for(std::chrono::milliseconds(50)), std::future_status::ready);
    EXPECT_TRUE(pool.wait(first) == reference);
    EXPECT_TRUE(pool.wait(second) == reference) << "room made by taking the first";
    EXPECT_EQ(pool.bytesAhead(), 0u);

    lark::PictureDecoder::Pending held = pool.decodeInBackground(kPicture, bytes);
    lark::PictureDecoder::Pending wanted = pool.decodeInBackground(kPicture, bytes);
    held.result.wait();
    // `held` still fills the limit here, so this wait would never end if the pool made it queue
    // for room.
    EXPECT_TRUE(pool.wait(wanted) == reference)
        << "a picture waited for is decoded though the limit holds it back";
    // Assigning an empty Pending drops the last claim on pixels that were never taken.
    held = {};
    // The worker lets go of its end of the result just after handing it over.
    for (int tries = 0; pool.bytesAhead() != 0 && tries < 500; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(pool.bytesAhead(), 0u) << "pixels nobody took count no more once dropped";
}

TEST(Texture2D, AFileGivesItsSizeAtOnceAndItsPixelsWhenAskedOrFromAWorker) {
    const std::vector<uint8_t> reference = decodedBySdlImage(kPicture);
    Texture2D* lazy = Texture2D::createWithFile(kPicture);
    ASSERT_NE(lazy, nullptr);
    EXPECT_FALSE(lazy->hasPixelsInMemory()) << "only the header is read";
    EXPECT_GT(lazy->getPixelsWide(), 0);
    EXPECT_EQ(size_t(lazy->getPixelsWide()) * size_t(lazy->getPixelsHigh()) * 4, reference.size());
    // No background decode was asked for, so this call itself has to read the file.
    EXPECT_TRUE(lazy->getPixels() == reference);

    Texture2D* ahead = Texture2D::createWithFile(kPicture);
    ahead->decodeInBackground();
    EXPECT_TRUE(ahead->isDecodingInBackground());
    // Asking straight after the request must give complete pixels, whether or not the worker has
    // finished.
    EXPECT_TRUE(ahead->getPixels() == reference);
    EXPECT_FALSE(ahead->isDecodingInBackground()) << "the worker's result is taken once";
}

TEST(Texture2D, OnlyPicturesThatCanBeReadAgainLetGoOfTheirPixels) {
    Texture2D* file = Texture2D::createWithFile(kPicture);
    Texture2D* kept = Texture2D::createWithFile(kPicture);
    kept->setKeepsPixels(true);
    Texture2D* made = Texture2D::createWithPixels(1, 1, {1, 2, 3, 4});
    Texture2D* replaced = Texture2D::createWithFile(kPicture);
    // getPixels() decodes the file first to learn the byte count, so the replacement has the same
    // size with each byte set to 9.
    replaced->replacePixels(std::vector<uint8_t>(replaced->getPixels().size(), 9));
    for (Texture2D* texture : {file, kept, made, replaced}) {
        // Asking for the pixels loads them. The pictures from files start without any, and a
        // release with nothing in memory would prove nothing.
        ASSERT_FALSE(texture->getPixels().empty());
        texture->releasePixelsAfterUpload();
    }
    EXPECT_FALSE(file->hasPixelsInMemory());
    EXPECT_TRUE(kept->hasPixelsInMemory()) << "a caller asked to keep them";
    EXPECT_TRUE(made->hasPixelsInMemory()) << "no file to read them from again";
    EXPECT_TRUE(replaced->hasPixelsInMemory()) << "the file no longer holds what it shows";
    // A value still at 9 shows that the replacement survived and the file was not read over it.
    EXPECT_EQ(replaced->getPixels()[0], 9);
    EXPECT_FALSE(file->getPixels().empty()) << "read again from the file when needed";
}

TEST(TextureCache, DecodesAheadOnlyForABackendThatDraws) {
    // The cache is one object shared by the tests in this program, so it is emptied before and
    // after, and the setting changed below is put back.
    lark::TextureCache* cache = lark::TextureCache::getInstance();
    cache->removeAllTextures();
    ASSERT_FALSE(cache->decodesAhead()) << "headless by default";
    Texture2D* headless = cache->addImage(kPicture);
    ASSERT_NE(headless, nullptr);
    EXPECT_FALSE(headless->hasPixelsInMemory() || headless->isDecodingInBackground());
    // Emptying the cache makes the next addImage() of the same path start afresh under the new
    // setting, not return the texture made without a background decode.
    cache->removeAllTextures();
    cache->setDecodesAhead(true);
    Texture2D* drawn = cache->addImage(kPicture);
    EXPECT_TRUE(drawn->isDecodingInBackground());
    cache->setDecodesAhead(false);
    cache->removeAllTextures();
}

class TextureUploadTest : public lark::testing::OffscreenSurface {};

TEST_F(TextureUploadTest, APictureDrawsWithoutItsCpuCopyAndAgainInTheNextContext) {
    Texture2D* picture = Texture2D::createWithFile(kPicture);
    // A new texture is held just by the frame's pool. This reference keeps it alive while the
    // backend is replaced halfway through the test.
    picture->retain();
    const std::vector<uint8_t> reference = decodedBySdlImage(kPicture);
    // An opaque, bright pixel of the picture, stretched over the whole surface.
    size_t texel = 0;
    // The bound is checked before the bytes are read. Running out leaves texel + 4 at the size or
    // beyond, which the assertion after the loop reports, also for an empty reference.
    while (texel + 4 < reference.size() &&
           (reference[texel + 3] != 255 ||
            reference[texel] + reference[texel + 1] + reference[texel + 2] < 150)) {
        texel += 4;
    }
    ASSERT_LT(texel + 4, reference.size()) << "the fixture has a bright opaque pixel";
    const lark::Color4B expected{reference[texel], reference[texel + 1], reference[texel + 2], 255};
    const int wide = picture->getPixelsWide();
    // `texel` is a byte offset, so texel / 4 is the pixel's number, and its remainder and quotient
    // by the width are column and row. In a picture 10 wide, offset 92 is pixel 23, column 3 of
    // row 2, with its centre at 3.5 / 10 = 0.35 across.
    const lark::Vec2 texCoord(
        (float(texel / 4 % size_t(wide)) + 0.5f) / float(wide),
        (float(texel / 4 / size_t(wide)) + 0.5f) / float(picture->getPixelsHigh()));
    // All four corners share one texture coordinate, so the quad shows a single texel throughout
    // and the place probed does not matter. pixelAt() flushes the queue, so the upload has
    // happened by the time this returns.
    auto drawTexel = [&] {
        lark::Quad quad = rectQuad(0, 0, kSize, kSize, lark::Color4B{255, 255, 255, 255});
        for (lark::Vertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            corner->texCoord = texCoord;
        }
        renderer().drawQuads(picture, lark::BlendFunc::DISABLE, nullptr, &quad, 1);
        return pixelAt(50, 50);
    };
    EXPECT_TRUE(lark::testing::near(drawTexel(), expected));
    EXPECT_FALSE(picture->hasPixelsInMemory()) << "the device holds it now";

    // A new window and context: the picture uploads again, read from its file.
    TearDown();
    SetUp();
    // The old handle named something in a device that is gone. Zero marks the picture as needing a
    // new upload.
    EXPECT_EQ(picture->getBackendHandle(), 0u);
    EXPECT_TRUE(lark::testing::near(drawTexel(), expected));
    picture->release();
}

TEST_F(TextureUploadTest, DecodedPicturesReachTheDeviceBeforeTheirFirstDrawWithinABudget) {
    lark::TextureCache* cache = lark::TextureCache::getInstance();
    cache->removeAllTextures();
    ASSERT_TRUE(cache->decodesAhead()) << "a drawing backend decodes ahead";
    const std::string fixtures = MEADOW_TEST_FIXTURES;
    Texture2D* first = cache->addImage(kPicture);
    Texture2D* second = cache->addImage(fixtures + "/fonts/tiny_0.png");
    Texture2D* unheld = cache->addImage(fixtures + "/fonts/digits10.png");
    first->retain();
    second->retain();
    // What the frame's pool held goes: only the cache holds `unheld` now.
    lark::AutoreleasePool::getInstance().clear();
    // Generous for a loaded 2-core machine; the loop ends as soon as the pictures are decoded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // `unheld` is waited for too, so that its missing upload below comes from nobody holding it
    // and not from unfinished decoding.
    while (!(first->arePixelsReady() && second->arePixelsReady() && unheld->arePixelsReady()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(first->arePixelsReady() && second->arePixelsReady());

    // A budget of one whole picture: the first takes it all, the second waits a frame.
    const size_t budget = size_t(first->getPixelsWide()) * size_t(first->getPixelsHigh()) * 4;
    cache->uploadDecodedTextures(renderer(), budget);
    // A handle means that room exists on the device, while isOnDevice() means that the pixels have
    // arrived. After the first round both pictures have the former and one has the latter.
    EXPECT_NE(first->getBackendHandle(), 0u) << "room is made for every picture asked for";
    EXPECT_NE(second->getBackendHandle(), 0u);
    // Adding the two answers counts the finished pictures without depending on which one went
    // first.
    EXPECT_EQ(renderer().isOnDevice(*first) + renderer().isOnDevice(*second), 1)
        << "the budget is spent by the first picture";
    cache->uploadDecodedTextures(renderer(), budget);
    EXPECT_TRUE(renderer().isOnDevice(*first));
    EXPECT_TRUE(renderer().isOnDevice(*second));
    EXPECT_FALSE(first->hasPixelsInMemory()) << "uploaded: the CPU copy is gone";
    EXPECT_EQ(unheld->getBackendHandle(), 0u) << "a picture nobody holds is not uploaded";
    first->release();
    second->release();
    cache->removeAllTextures();
}

// A shipped sheet of 512 x 1256 pixels, 2.5 MB decoded: ten bands of 128 rows (256 KB).
TEST_F(TextureUploadTest, ALargePictureGoesToTheDeviceABandAtATimeNeverWholeInMemory) {
    lark::TextureCache* cache = lark::TextureCache::getInstance();
    cache->removeAllTextures();
    // What earlier tests' pictures still hold (a decode under way, a picture still alive) is
    // not this sheet's.
    const size_t before = lark::PictureDecoder::getInstance().bytesAhead();
    const std::string path = std::string(MEADOW_ASSETS_DIR) + "/en_thief.png";
    Texture2D* sheet = cache->addImage(path);
    ASSERT_NE(sheet, nullptr);
    sheet->retain();
    EXPECT_TRUE(sheet->isDecodingInBands());
    // At 512 x 4 = 2048 bytes a row, a band of 128 rows is 262144 bytes. Nine bands cover 1152
    // rows and the tenth holds the remaining 104.
    const size_t band = lark::TextureCache::kBandBytes;
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!renderer().isOnDevice(*sheet) && std::chrono::steady_clock::now() < deadline) {
        // The budget would allow two bands, but one at a time is decoded ahead, so a call finds at
        // most one ready. That is why at least ten frames are expected below.
        cache->uploadDecodedTextures(renderer(), 2 * band);
        EXPECT_FALSE(sheet->hasPixelsInMemory()) << "frame " << frames;
        EXPECT_LE(lark::PictureDecoder::getInstance().bytesAhead(), before + band)
            << "one band decoded ahead at a time";
        ++frames;
        // The pause gives the worker time to decode the next band before the following round.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(renderer().isOnDevice(*sheet));
    EXPECT_GE(frames, 10) << "ten bands, one a frame at most";
    EXPECT_FALSE(sheet->isDecodingInBands());

    // Opaque texels of each band show as decoded.
    const std::vector<uint8_t> reference = decodedBySdlImage(path);
    const int wide = sheet->getPixelsWide();
    const int high = sheet->getPixelsHigh();
    int probed = 0;
    // With 128 rows to a band, these rows fall in the first, fifth, ninth and tenth bands, so a
    // band written at the wrong height would show. A row without an opaque pixel is skipped, and
    // the count below allows for one such row.
    for (int row : {3, 600, 1100, high - 2}) {
        const int column = lark::testing::firstOpaqueColumn(reference, wide, row);
        if (column < 0) {
            continue;
        }
        const size_t at = (size_t(row) * size_t(wide) + size_t(column)) * 4;
        EXPECT_TRUE(lark::testing::near(
            drawnTexel(sheet, column, row),
            lark::Color4B{reference[at], reference[at + 1], reference[at + 2], 255}))
            << "row " << row << " column " << column;
        ++probed;
    }
    EXPECT_GE(probed, 3);
    sheet->release();
    cache->removeAllTextures();
}

TEST_F(TextureUploadTest, APictureDrawnWhileItsBandsGoOverIsDecodedWholeAndShown) {
    lark::TextureCache* cache = lark::TextureCache::getInstance();
    cache->removeAllTextures();
    Texture2D* sheet = cache->addImage(std::string(MEADOW_ASSETS_DIR) + "/en_thief.png");
    sheet->retain();
    ASSERT_TRUE(sheet->isDecodingInBands());
    lark::Quad quad = rectQuad(0, 0, kSize, kSize, lark::Color4B{255, 255, 255, 255});
    renderer().drawQuads(sheet, lark::BlendFunc::DISABLE, nullptr, &quad, 1);
    // Drawing happens at the flush, with no upload round before it, so the renderer has to obtain
    // the whole picture there and then.
    renderer().flush();
    EXPECT_TRUE(renderer().isOnDevice(*sheet)) << "its first draw cannot wait for the bands";
    EXPECT_FALSE(sheet->isDecodingInBands());
    // A later upload round must leave the finished picture alone, although its bands had been
    // under way.
    cache->uploadDecodedTextures(renderer(), lark::TextureCache::kBandBytes);
    EXPECT_TRUE(renderer().isOnDevice(*sheet));
    sheet->release();
    cache->removeAllTextures();
}

// Eight rows, each its own opaque colour, four pixels wide.
Texture2D* stripedPicture() {
    std::vector<uint8_t> rgba;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Red runs from 0 to 210 and green from 240 down to 30, so both fit a byte.
            // Neighbouring rows differ by 30, ten times the tolerance of near(), so a row drawn
            // one place off is caught.
            rgba.insert(rgba.end(), {uint8_t(30 * row), uint8_t(240 - 30 * row), 90, 255});
        }
    }
    return Texture2D::createWithPixels(4, 8, std::move(rgba));
}

class BandedUploadTest : public TextureUploadTest {
  protected:
    // The colour the surface shows for row `row` of `picture`, stretched over all of it.
    lark::Color4B drawnRow(Texture2D* picture, int row) {
        lark::Quad quad = rectQuad(0, 0, kSize, kSize, lark::Color4B{255, 255, 255, 255});
        for (lark::Vertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            // The columns of a row are alike, so the middle will do across. Down, the half aims at
            // the row's centre, away from its neighbours' colours: row 3 gives 3.5 / 8 = 0.4375.
            // The 8 must match the height made by stripedPicture().
            corner->texCoord = lark::Vec2(0.5f, (float(row) + 0.5f) / 8.0f);
        }
        renderer().drawQuads(picture, lark::BlendFunc::DISABLE, nullptr, &quad, 1);
        return pixelAt(50, 50);
    }
    void expectEveryRowDrawn(Texture2D* picture) {
        for (int row = 0; row < 8; ++row) {
            const lark::Color4B expected{uint8_t(30 * row), uint8_t(240 - 30 * row), 90, 255};
            EXPECT_TRUE(lark::testing::near(drawnRow(picture, row), expected)) << "row " << row;
        }
    }
    // Four pixels of four bytes, 16 in all; it must follow the width used in stripedPicture().
    static constexpr size_t kRowBytes = 4 * 4;
};

TEST_F(BandedUploadTest, ALargePictureGoesOverInBandsOfRowsWithinTheBudget) {
    Texture2D* picture = stripedPicture();
    picture->retain();
    using Upload = lark::Renderer::TextureUpload;
    std::vector<Upload> calls;
    // The cap of five calls ends the loop even if no call reports that it finished. The check for
    // an empty list has to come first, as back() needs an element.
    for (int call = 0; call < 5 && (calls.empty() || !calls.back().finished); ++call) {
        // A budget of 48 bytes splits the 128 bytes of the picture into 48, 48 and 32.
        calls.push_back(renderer().prepareTexture(picture, 3 * kRowBytes));
    }
    ASSERT_EQ(calls.size(), 3u) << "three rows, three rows, the last two";
    EXPECT_EQ(calls[0].bytes, 3 * kRowBytes);
    EXPECT_FALSE(calls[0].finished);
    EXPECT_EQ(calls[1].bytes, 3 * kRowBytes);
    EXPECT_EQ(calls[2].bytes, 2 * kRowBytes);
    EXPECT_TRUE(calls[2].finished);
    EXPECT_TRUE(renderer().isOnDevice(*picture));
    // A picture already on the device costs none of the budget and still reports finished, so
    // asking again does no harm.
    const Upload again = renderer().prepareTexture(picture, 3 * kRowBytes);
    EXPECT_EQ(again.bytes, 0u);
    EXPECT_TRUE(again.finished);
    expectEveryRowDrawn(picture);

    // A budget smaller than a row still moves one row a call.
    // Held by the frame's pool only, which lets it go.
    Texture2D* slow = stripedPicture();
    // A budget of 1 byte moves 16. Rounding down to whole rows would move nothing, and such a
    // picture would never finish.
    EXPECT_EQ(renderer().prepareTexture(slow, 1).bytes, kRowBytes);
    picture->release();
}

TEST_F(BandedUploadTest, APictureDrawnBeforeItsLastBandShowsWhole) {
    Texture2D* picture = stripedPicture();
    picture->retain();
    ASSERT_FALSE(renderer().prepareTexture(picture, 2 * kRowBytes).finished);
    EXPECT_FALSE(renderer().isOnDevice(*picture)) << "two rows of eight";
    expectEveryRowDrawn(picture);
    // Six rows were left and this budget covers two, so finishing in one call is possible only
    // because drawing had already sent them.
    EXPECT_TRUE(renderer().prepareTexture(picture, 2 * kRowBytes).finished)
        << "the draw handed the rest";
    picture->release();
}

}  // namespace
