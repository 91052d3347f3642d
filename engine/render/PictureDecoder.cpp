#include "engine/render/PictureDecoder.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <utility>

namespace lark {

namespace {
// Enough workers to decode a stage's sheets side by side without crowding the main thread.
constexpr unsigned kMaxWorkers = 4;

bool decodePng(const std::string& path, PictureDecoder::Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba = std::move(rgba);
    return true;
}

bool decodeWithSdlImage(const std::string& path, PictureDecoder::Picture& picture) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return false;
    }
    SDL_Surface* rgbaSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgbaSurface) {
        return false;
    }
    const size_t rowBytes = size_t(rgbaSurface->w) * 4;
    picture.width = rgbaSurface->w;
    picture.height = rgbaSurface->h;
    picture.rgba.resize(rowBytes * size_t(rgbaSurface->h));
    const auto* source = static_cast<const uint8_t*>(rgbaSurface->pixels);
    for (int row = 0; row < rgbaSurface->h; ++row) {
        std::copy_n(source + size_t(row) * size_t(rgbaSurface->pitch), rowBytes,
                    picture.rgba.begin() + ptrdiff_t(size_t(row) * rowBytes));
    }
    SDL_FreeSurface(rgbaSurface);
    return true;
}
}  // namespace

bool PictureDecoder::readPngSize(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    png_image_free(&image);
    return width > 0 && height > 0;
}

bool PictureDecoder::decode(const std::string& path, Picture& picture) {
    if (!decodePng(path, picture) && !decodeWithSdlImage(path, picture)) {
        return false;
    }
    premultiply(picture.rgba);
    return true;
}

void PictureDecoder::premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            rgba[i + c] = uint8_t((rgba[i + c] * alpha + 127) / 255);
        }
    }
}

PictureDecoder& PictureDecoder::getInstance() {
    static PictureDecoder decoder;
    return decoder;
}

std::future<std::vector<uint8_t>> PictureDecoder::decodeInBackground(const std::string& path) {
    std::packaged_task<std::vector<uint8_t>()> task([path] {
        Picture picture;
        return decode(path, picture) ? std::move(picture.rgba) : std::vector<uint8_t>();
    });
    std::future<std::vector<uint8_t>> result = task.get_future();
    {
        std::lock_guard lock(mutex_);
        startWorkers();
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return result;
}

void PictureDecoder::startWorkers() {
    if (!workers_.empty()) {
        return;
    }
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(kMaxWorkers, cores - 1); ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

void PictureDecoder::work() {
    for (;;) {
        std::packaged_task<std::vector<uint8_t>()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

}  // namespace lark
