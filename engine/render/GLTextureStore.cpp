#include "engine/render/GLTextureStore.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/render/PixelConverter.h"
#include "engine/render/Texture2D.h"

namespace lark {

namespace {

// Every upload of a texture uses the format of its room (GLES 2 takes no conversion between
// them). Rows are tightly packed: the renderer set an unpack alignment of 1, which 2-byte
// pixels in rows of odd width need.
GLenum pixelType(const Texture2D& texture) {
    return texture.getDeviceFormat() == DeviceFormat::Rgba4444 ? GL_UNSIGNED_SHORT_4_4_4_4
                                                               : GL_UNSIGNED_BYTE;
}

// Rows of premultiplied RGBA8 from `firstRow` as the texture's room holds them: as they are,
// or converted into `packed` when the room holds another format.
const uint8_t* devicePixels(const Texture2D& texture, int firstRow, int rows, const uint8_t* rgba,
                            std::vector<uint8_t>& packed) {
    if (!rgba || texture.getDeviceFormat() == DeviceFormat::Rgba8888) {
        return rgba;
    }
    packed = PixelConverter::toRgba4444(rgba, texture.getPixelsWide(), rows, firstRow);
    return packed.data();
}

// Rows of premultiplied RGBA8 into the bound texture's room, from `firstRow`.
void subImageFromRgba(const Texture2D& texture, int firstRow, int rows, const uint8_t* rgba) {
    std::vector<uint8_t> packed;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, texture.getPixelsWide(), rows, GL_RGBA,
                    pixelType(texture), devicePixels(texture, firstRow, rows, rgba, packed));
}

}  // namespace

void GLTextureStore::forget(Texture2D* texture) {
    std::erase(uploaded_, texture);
    rowsHanded_.erase(texture);
}

void GLTextureStore::detachAll() {
    for (Texture2D* texture : uploaded_) {
        texture->setBackendHandle(0);
        texture->setUploadedRevision(0);
    }
}

Renderer::TextureUpload GLTextureStore::prepareTexture(const Texture2D* constTexture,
                                                       size_t byteBudget) {
    if (!constTexture) {
        return {};
    }
    // Binding unit 0 here is harmless: every batch binds its own texture before drawing.
    auto* texture = const_cast<Texture2D*>(constTexture);
    auto handed = rowsHanded_.find(texture);
    if (handed == rowsHanded_.end() && isOnDevice(*texture)) {
        return {};
    }
    const std::vector<uint8_t>& pixels = texture->getPixels();
    // Counted as the device holds them.
    const size_t rowBytes = size_t(texture->getPixelsWide()) *
                            PixelConverter::bytesPerPixel(texture->getDeviceFormat());
    const int height = texture->getPixelsHigh();
    const size_t wholeBytes = rowBytes * size_t(height);
    if (pixels.empty() || (handed == rowsHanded_.end() && wholeBytes <= byteBudget)) {
        if (handed != rowsHanded_.end()) {
            rowsHanded_.erase(handed);
        }
        uploadWhole(texture);
        return {wholeBytes, true};
    }
    // A large picture goes in bands of rows over several frames: handing a software driver a
    // whole raider sheet at once takes a frame's worth of time.
    if (handed == rowsHanded_.end()) {
        reserveTexture(texture);
        handed = rowsHanded_.find(texture);
    }
    const int rows =
        std::clamp(int(byteBudget / std::max<size_t>(rowBytes, 1)), 1, height - handed->second);
    glBindTexture(GL_TEXTURE_2D, texture->getBackendHandle());
    subImageFromRgba(*texture, handed->second, rows,
                     pixels.data() + size_t(texture->getPixelsWide()) * 4 * size_t(handed->second));
    handed->second += rows;
    if (handed->second < height) {
        return {rowBytes * size_t(rows), false};
    }
    rowsHanded_.erase(handed);
    finishUpload(texture);
    return {rowBytes * size_t(rows), true};
}

bool GLTextureStore::uploadRows(const Texture2D* constTexture, int firstRow, int rows,
                                const uint8_t* pixels) {
    auto* texture = const_cast<Texture2D*>(constTexture);
    if (!texture || !pixels || rows <= 0) {
        return false;
    }
    auto handed = rowsHanded_.find(texture);
    if (handed == rowsHanded_.end()) {
        if (isOnDevice(*texture)) {
            return true;
        }
        reserveTexture(texture);
        handed = rowsHanded_.find(texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture->getBackendHandle());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, texture->getPixelsWide(), rows, GL_RGBA,
                    pixelType(*texture), pixels);
    handed->second = std::max(handed->second, firstRow + rows);
    if (handed->second < texture->getPixelsHigh()) {
        return false;
    }
    rowsHanded_.erase(handed);
    finishUpload(texture);
    return true;
}

bool GLTextureStore::isOnDevice(const Texture2D& texture) const {
    return texture.getBackendHandle() != 0 &&
           texture.getUploadedRevision() == texture.getRevision() &&
           !rowsHanded_.contains(&texture);
}

void GLTextureStore::reserveTexture(const Texture2D* constTexture) {
    auto* texture = const_cast<Texture2D*>(constTexture);
    if (!texture || isOnDevice(*texture) || rowsHanded_.contains(texture)) {
        return;
    }
    bindDeviceTexture(texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0,
                 GL_RGBA, pixelType(*texture), nullptr);
    rowsHanded_.emplace(texture, 0);
}

unsigned GLTextureStore::textureHandle(const Texture2D* constTexture) {
    // The upload bookkeeping lives on the texture; drawing does not change what it shows.
    auto* texture = const_cast<Texture2D*>(constTexture);
    // Drawn before all its bands were handed: the rest cannot wait.
    const bool partly = !rowsHanded_.empty() && rowsHanded_.erase(texture) > 0;
    if (!partly && isOnDevice(*texture)) {
        return texture->getBackendHandle();
    }
    uploadWhole(texture);
    return texture->getBackendHandle();
}

void GLTextureStore::bindDeviceTexture(Texture2D* texture) {
    GLuint handle = texture->getBackendHandle();
    if (handle == 0) {
        glGenTextures(1, &handle);
        texture->setBackendHandle(handle);
        uploaded_.push_back(texture);
    }
    glBindTexture(GL_TEXTURE_2D, handle);
}

void GLTextureStore::uploadWhole(Texture2D* texture) {
    bindDeviceTexture(texture);
    // A render target and a picture that cannot be decoded start transparent.
    const std::vector<uint8_t>& pixels = texture->getPixels();
    const int wide = texture->getPixelsWide();
    const int high = texture->getPixelsHigh();
    std::vector<uint8_t> packed;
    const uint8_t* data =
        devicePixels(*texture, 0, high, pixels.empty() ? nullptr : pixels.data(), packed);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, wide, high, 0, GL_RGBA, pixelType(*texture), data);
    finishUpload(texture);
}

// For the texture bound: its pixels are all on the device.
void GLTextureStore::finishUpload(Texture2D* texture) {
    texture->releasePixelsAfterUpload();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture->setUploadedRevision(texture->getRevision());
}

}  // namespace lark
