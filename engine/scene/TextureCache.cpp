/*
 * Loads each picture once and shares it, holding one reference per key. addImage finds or creates
 * the texture and, when decoding ahead, queues it in awaitingUpload_. uploadDecodedTextures then
 * works through that queue within a byte budget per call. The queue holds plain pointers kept
 * alive by textures_, so a texture has to leave the queue before the cache releases it.
 */
#include "engine/scene/TextureCache.h"

#include <string_view>

#include "engine/base/MissingAssets.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace lark {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

std::string TextureCache::keyFor(const std::string& filename) const {
    return FileUtils::getInstance()->fullPathForFilename(filename);
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    // The name as given is tried first, which finds textures stored under a key of their own and
    // full paths without a file search.
    if (auto found = textures_.find(filename); found != textures_.end()) {
        return found->second;
    }
    std::string path = keyFor(filename);
    if (auto found = textures_.find(path); !path.empty() && found != textures_.end()) {
        return found->second;
    }
    Texture2D* texture = path.empty() ? nullptr : Texture2D::createWithFile(path);
    if (!texture) {
        MissingAssets::getInstance().report(filename);
        return nullptr;
    }
    // Set before decoding can start below, so the format is already known by then.
    texture->setDeviceFormat(deviceFormatFor(path));
    addTexture(texture, path);
    if (decodesAhead_) {
        texture->decodeInBands(kBandBytes);
        if (texture->isDecodingInBackground()) {
            awaitingUpload_.push_back(texture);
        }
    }
    return texture;
}

void TextureCache::setDeviceFormat(const std::string& fileName, DeviceFormat format) {
    deviceFormats_[fileName] = format;
}

DeviceFormat TextureCache::deviceFormatFor(const std::string& path) const {
    // With no slash, rfind returns npos and adding 1 wraps to 0, so the whole path is taken as the
    // file name.
    const std::string_view fileName = std::string_view(path).substr(path.rfind('/') + 1);
    auto found = deviceFormats_.find(fileName);
    return found == deviceFormats_.end() ? DeviceFormat::Rgba8888 : found->second;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) {
        return;
    }
    // Retained before the replaced texture is released, so storing the same texture under its key
    // again cannot destroy it.
    texture->retain();
    auto [slot, inserted] = textures_.emplace(key, texture);
    if (!inserted) {
        std::erase(awaitingUpload_, slot->second);
        slot->second->release();
        slot->second = texture;
    }
}

void TextureCache::uploadDecodedTextures(Renderer& renderer, size_t byteBudget) {
    for (Texture2D* texture : awaitingUpload_) {
        // A count of 1 means only this cache holds the texture; pictures in use get their place
        // reserved before any budget is spent.
        if (texture->getReferenceCount() > 1) {
            renderer.reserveTexture(texture);
        }
    }
    size_t spent = 0;
    std::erase_if(awaitingUpload_, [&](Texture2D* texture) {
        // One nobody holds any more is not worth uploading.
        if (texture->getReferenceCount() == 1) {
            return true;
        }
        // While nothing is spent, one upload may go ahead whatever the budget. After that spent is
        // below byteBudget, so the subtraction further down cannot wrap. With a budget of 262144,
        // a first band of that size makes the rest wait for the next call. Returning false keeps a
        // texture queued, and one still decoding does not block those behind it.
        if ((spent > 0 && spent >= byteBudget) || !texture->arePixelsReady()) {
            return false;
        }
        if (texture->isDecodingInBands()) {
            const Texture2D::Band band = texture->takeBand();
            spent += band.pixels.size();
            // A broken band ends the bands: the rest goes as the whole picture would.
            return band.rows > 0 &&
                   renderer.uploadRows(texture, band.firstRow, band.rows, band.pixels.data());
        }
        // A texture drawn meanwhile was uploaded by its first draw: it is finished at once.
        const Renderer::TextureUpload upload = renderer.prepareTexture(texture, byteBudget - spent);
        spent += upload.bytes;
        return upload.finished;
    });
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        found = textures_.find(keyFor(key));
    }
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    // The scan covers the whole map because one texture may be stored under several keys, each
    // with its own reference.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            std::erase(awaitingUpload_, texture);
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (Texture2D* texture = getTextureForKey(key)) {
        removeTexture(texture);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Cached sprite frames also hold their textures, so a sheet's picture stays until its
        // frames are gone; drop unused frames first.
        if (it->second->getReferenceCount() == 1) {
            std::erase(awaitingUpload_, it->second);
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Cleared first, as the releases below may destroy textures it points to. Textures still held
    // by frames live on outside the cache.
    awaitingUpload_.clear();
    for (auto& [key, texture] : textures_) {
        texture->release();
    }
    textures_.clear();
}

}  // namespace lark
