#include "engine/scene/TextureCache.h"

#include "engine/base/MissingAssets.h"
#include "engine/platform/FileUtils.h"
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
    addTexture(texture, path);
    if (decodesAhead_) {
        texture->decodeInBackground();
    }
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) {
        return;
    }
    texture->retain();
    auto [slot, inserted] = textures_.emplace(key, texture);
    if (!inserted) {
        slot->second->release();
        slot->second = texture;
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        found = textures_.find(keyFor(key));
    }
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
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
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : textures_) {
        texture->release();
    }
    textures_.clear();
}

}  // namespace lark
