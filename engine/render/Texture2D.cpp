/*
 * Holds a picture's size, its CPU pixels and the path they can be read from again, and decides
 * when decoding happens. A texture with a path and no pixels can be filled at once in getPixels(),
 * whole on a worker, or band by band through takeBand(). The whole decode and the bands share
 * pending_, and bands_ tells which of the two it belongs to. A non-empty path_ is what makes the
 * CPU copy disposable, so new pixels from elsewhere must clear it.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/PictureDecoder.h"

namespace lark {

namespace {
Texture2D::HandleReleaser handleReleaser = nullptr;
}  // namespace

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    int width = 0;
    int height = 0;
    if (PictureDecoder::readPngSize(fullPath, width, height)) {
        Texture2D* texture = createWithPixels(width, height, {});
        texture->path_ = fullPath;
        return texture;
    }
    // Other kinds of picture have no cheap size: they are decoded now, once.
    PictureDecoder::Picture picture;
    if (!PictureDecoder::decode(fullPath, picture)) {
        return nullptr;
    }
    Texture2D* texture = createWithPixels(picture.width, picture.height, std::move(picture.rgba));
    texture->path_ = fullPath;
    return texture;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(rgba);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithStraightPixels(int width, int height, std::vector<uint8_t> rgba) {
    PictureDecoder::premultiply(rgba);
    return createWithPixels(width, height, std::move(rgba));
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
    Texture2D* texture = createWithPixels(width, height, {});
    texture->renderTarget_ = true;
    return texture;
}

void Texture2D::setHandleReleaser(HandleReleaser releaser) {
    handleReleaser = releaser;
}

const std::vector<uint8_t>& Texture2D::getPixels() {
    if (!pixels_.empty() || !isReloadable() || decodeFailed_) {
        return pixels_;
    }
    // A pending band holds only part of the picture, so it has to be dropped before pending_ may
    // be taken for a whole decode.
    stopBands();
    if (pending_.valid()) {
        pixels_ = PictureDecoder::getInstance().wait(pending_);
    } else {
        PictureDecoder::Picture picture;
        if (PictureDecoder::decode(path_, picture)) {
            pixels_ = std::move(picture.rgba);
        }
    }
    // A 100 x 50 picture must give exactly 20000 bytes; after a mismatch decodeFailed_ keeps later
    // calls from decoding and logging again.
    if (pixels_.size() != size_t(width_) * size_t(height_) * 4) {
        // The header promised a picture the body does not hold: draw it empty, say so once.
        log("cannot decode %s", path_.c_str());
        pixels_.clear();
        decodeFailed_ = true;
    }
    return pixels_;
}

bool Texture2D::arePixelsReady() const {
    return !pixels_.empty() ||
           (pending_.valid() &&
            pending_.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

void Texture2D::decodeInBackground() {
    if (pixels_.empty() && !pending_.valid() && isReloadable() && !decodeFailed_) {
        pending_ = PictureDecoder::getInstance().decodeInBackground(
            path_, size_t(width_) * size_t(height_) * 4);
    }
}

void Texture2D::decodeInBands(size_t bandBytes) {
    const size_t rowBytes = size_t(width_) * 4;
    // With a width of 1024 a row takes 4096 bytes, so bands of 1048576 bytes hold 256 rows, and
    // only a picture taller than 512 rows is banded. The inner max avoids dividing by zero, the
    // outer one gives at least one row when a row is larger than the band.
    const int rows = int(std::max<size_t>(bandBytes / std::max<size_t>(rowBytes, 1), 1));
    if (pixels_.empty() && !pending_.valid() && isReloadable() && !decodeFailed_ &&
        height_ > 2 * rows) {
        bands_ = PictureDecoder::BandReader::open(path_);
    }
    if (!bands_ || bands_->width() != width_ || bands_->height() != height_) {
        bands_.reset();
        decodeInBackground();
        return;
    }
    bandRows_ = rows;
    decodeNextBand();
}

void Texture2D::decodeNextBand() {
    // Noted before the decode starts, because reading the band moves rowsRead() on from its first
    // row.
    pendingBandRow_ = bands_->rowsRead();
    pending_ =
        PictureDecoder::getInstance().decodeBandInBackground(bands_, bandRows_, deviceFormat_);
}

Texture2D::Band Texture2D::takeBand() {
    Band band;
    if (!bands_ || !pending_.valid()) {
        return band;
    }
    band.firstRow = pendingBandRow_;
    band.pixels = PictureDecoder::getInstance().wait(pending_);
    // The row count comes from the bytes received: 2000 bytes at width 100 and 4 bytes a pixel are
    // 5 rows, and no bytes are 0 rows.
    band.rows =
        int(band.pixels.size() / (size_t(width_) * PixelConverter::bytesPerPixel(deviceFormat_)));
    // The reader is only ever used by one band at a time: this one has finished with it.
    if (band.rows > 0 && bands_->rowsRead() < height_) {
        decodeNextBand();
    } else {
        bands_.reset();
    }
    return band;
}

void Texture2D::stopBands() {
    if (bands_) {
        if (pending_.valid()) {
            // The result is thrown away; the wait is for the worker to finish with the reader.
            PictureDecoder::getInstance().wait(pending_);
        }
        bands_.reset();
    }
}

void Texture2D::releasePixelsAfterUpload() {
    if (isReloadable() && !keepsPixels_) {
        pixels_.clear();
        // clear() alone would keep the vector's capacity, and so the memory.
        pixels_.shrink_to_fit();
    }
}

void Texture2D::replacePixels(std::vector<uint8_t> rgba) {
    pixels_ = std::move(rgba);
    // Pixels given from outside cannot be read back from the file.
    path_.clear();
    // A decode begun from the old file must not overwrite the new pixels. The size is not changed
    // here, so `rgba` has to fit the existing width and height.
    pending_ = {};
    bands_.reset();
    ++revision_;
}

Texture2D::~Texture2D() {
    if (backendHandle_ != 0 && handleReleaser) {
        handleReleaser(this);
    }
}

}  // namespace lark
