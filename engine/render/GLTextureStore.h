// The device side of textures for GLRenderer: which textures have a GL texture, which are on
// the device only in part, and the uploads that put their pixels there (whole or in bands of
// rows). Kept apart from the renderer because this bookkeeping has nothing to do with batching
// and drawing; the renderer asks it for a handle when a batch binds its texture.
// Needs the renderer's current GL ES context for its whole life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace lark {

class Texture2D;

class GLTextureStore {
  public:
    GLTextureStore() = default;
    GLTextureStore(const GLTextureStore&) = delete;
    GLTextureStore& operator=(const GLTextureStore&) = delete;

    /// Makes room on the device for `texture`'s pixels, to come in bands of rows.
    void reserveTexture(const Texture2D* texture);
    /// Hands the device `texture`'s pixels, whole or the next band within `byteBudget`.
    Renderer::TextureUpload prepareTexture(const Texture2D* texture, size_t byteBudget);
    /// Hands the device rows of `texture`, in its device format; true once all are there.
    bool uploadRows(const Texture2D* texture, int firstRow, int rows, const uint8_t* pixels);
    /// True once the device holds the texture's pixels as they are now, every band handed.
    bool isOnDevice(const Texture2D& texture) const;
    /// The device's texture for `texture` (not null), its pixels put there first if they are
    /// not yet, or not all of them.
    unsigned textureHandle(const Texture2D* texture);

    /// Drops what the store knows of `texture`, whose device texture is being deleted.
    void forget(Texture2D* texture);
    /// The context is going away: every texture uploads again into the next one.
    void detachAll();

  private:
    /// Binds the device's texture for `texture`, made first if it has none yet.
    void bindDeviceTexture(Texture2D* texture);
    /// Puts the pixels of `texture`, as they are now, on the device in one go.
    void uploadWhole(Texture2D* texture);
    void finishUpload(Texture2D* texture);

    std::vector<Texture2D*> uploaded_;
    /// Textures on the device in part (prepareTexture): the rows handed so far, from the top.
    std::unordered_map<const Texture2D*, int> rowsHanded_;
};

}  // namespace lark
