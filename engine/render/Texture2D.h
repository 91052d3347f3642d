// A picture decoded into memory. The pixels stay on the CPU so that sizes and hit tests work
// without a GPU; the GL backend uploads them on first use and keeps its handle here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace lark {

class Texture2D : public Ref {
  public:
    /// Decodes a picture file (PNG, JPEG); null when it is missing or unreadable.
    static Texture2D* createWithFile(const std::string& fullPath);
    /// Wraps RGBA pixels (premultiplied alpha), `width * height * 4` bytes.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Wraps RGBA pixels with straight alpha (as SDL renders text), premultiplying them.
    static Texture2D* createWithStraightPixels(int width, int height, std::vector<uint8_t> rgba);
    /// A texture the renderer draws into (see Renderer::beginRenderTarget). Its CPU pixels stay
    /// transparent: what is drawn into it lives on the device only.
    static Texture2D* createRenderTarget(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    const std::string& getPath() const { return path_; }

    /// Opaque handle owned by the render backend (0 = not uploaded yet).
    uint32_t getBackendHandle() const { return backendHandle_; }
    void setBackendHandle(uint32_t handle) { backendHandle_ = handle; }
    /// Bumped when the pixels change so the backend re-uploads them.
    uint32_t getRevision() const { return revision_; }
    void replacePixels(std::vector<uint8_t> rgba);
    /// The revision the backend last uploaded, so it knows when to upload again.
    uint32_t getUploadedRevision() const { return uploadedRevision_; }
    void setUploadedRevision(uint32_t revision) { uploadedRevision_ = revision; }
    bool isRenderTarget() const { return renderTarget_; }

    /// The backend frees its handle through this when a texture dies (one backend at a time).
    using HandleReleaser = void (*)(Texture2D* texture);
    static void setHandleReleaser(HandleReleaser releaser);

    ~Texture2D() override;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string path_;
    uint32_t backendHandle_ = 0;
    uint32_t revision_ = 0;
    uint32_t uploadedRevision_ = 0;
    bool renderTarget_ = false;
};

}  // namespace lark
