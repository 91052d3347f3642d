// Decoded pictures by full path, so a picture used by many sprites is loaded once.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/render/PixelConverter.h"

namespace lark {

class Renderer;
class Texture2D;

class TextureCache {
  public:
    static TextureCache* getInstance();

    /// The texture of a picture (searched through FileUtils); null, logged once and listed in
    /// the run report when it is missing or unreadable. Only its size is read at once; when
    /// the cache decodes ahead, its pixels are decoded on a worker thread from here on, so the
    /// first frame that draws it finds them ready.
    Texture2D* addImage(const std::string& filename);
    /// Set by a backend that draws: pictures are decoded as soon as they are asked for. A
    /// headless run never needs their pixels and leaves them undecoded.
    void setDecodesAhead(bool decodesAhead) { decodesAhead_ = decodesAhead; }
    bool decodesAhead() const { return decodesAhead_; }
    /// Once a frame, before drawing: hands the pictures whose background decode has finished
    /// to the renderer, up to about `byteBudget` bytes of pixels a frame (at least one row; a
    /// large picture goes over in bands of rows), so a sheet asked for ahead of time is on the
    /// device before the frame that first shows it.
    void uploadDecodedTextures(Renderer& renderer, size_t byteBudget);
    /// A picture larger than two bands of this many bytes decodes a band at a time, each band
    /// read once the one before it went to the device: it is never in memory whole. Small
    /// bands: a software driver touches fresh memory for each band it takes, several
    /// milliseconds a megabyte on a loaded machine, so a sheet asked for during play goes over
    /// a quarter of a megabyte a frame.
    static constexpr size_t kBandBytes = size_t(256) << 10;
    /// Pictures whose file is named `fileName` (the last part of the path, in whichever folder
    /// it is found) are held on the device in `format`; the others as decoded. Named once,
    /// before the pictures are asked for.
    void setDeviceFormat(const std::string& fileName, DeviceFormat format);
    DeviceFormat deviceFormatFor(const std::string& path) const;
    /// Keeps a texture made in memory under `key`.
    void addTexture(Texture2D* texture, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    /// Drops the textures no sprite or frame uses any more.
    void removeUnusedTextures();
    void removeAllTextures();

  private:
    TextureCache() = default;
    std::string keyFor(const std::string& filename) const;

    std::map<std::string, Texture2D*> textures_;
    std::map<std::string, DeviceFormat, std::less<>> deviceFormats_;
    /// Decoding in the background, not yet uploaded (held by textures_).
    std::vector<Texture2D*> awaitingUpload_;
    bool decodesAhead_ = false;
};

}  // namespace lark
