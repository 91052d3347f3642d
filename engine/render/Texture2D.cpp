#include "engine/render/Texture2D.h"

#include <SDL_image.h>

#include <algorithm>
#include <utility>

namespace lark {

namespace {
Texture2D::HandleReleaser handleReleaser = nullptr;

// Sprites are drawn with (one, one minus source alpha), so pixels are kept premultiplied.
void premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned alpha = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            rgba[i + c] = uint8_t((rgba[i + c] * alpha + 127) / 255);
        }
    }
}
}  // namespace

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        return nullptr;
    }
    SDL_Surface* rgbaSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgbaSurface) {
        return nullptr;
    }
    int w = rgbaSurface->w;
    int h = rgbaSurface->h;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    const auto* src = static_cast<const uint8_t*>(rgbaSurface->pixels);
    for (int row = 0; row < h; ++row) {
        std::copy_n(src + size_t(row) * size_t(rgbaSurface->pitch), size_t(w) * 4,
                    pixels.begin() + ptrdiff_t(size_t(row) * size_t(w) * 4));
    }
    SDL_FreeSurface(rgbaSurface);
    premultiply(pixels);
    Texture2D* texture = createWithPixels(w, h, std::move(pixels));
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
    premultiply(rgba);
    return createWithPixels(width, height, std::move(rgba));
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
    Texture2D* texture =
        createWithPixels(width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4));
    texture->renderTarget_ = true;
    return texture;
}

void Texture2D::setHandleReleaser(HandleReleaser releaser) {
    handleReleaser = releaser;
}

void Texture2D::replacePixels(std::vector<uint8_t> rgba) {
    pixels_ = std::move(rgba);
    ++revision_;
}

Texture2D::~Texture2D() {
    if (backendHandle_ != 0 && handleReleaser) {
        handleReleaser(this);
    }
}

}  // namespace lark
