// The OpenGL ES 2.0 renderer: batches consecutive draws that share texture, blend function and
// program into one draw call; draws on the window's surface or into render-target textures.
// Needs a current GL ES context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GLProgramCache.h"
#include "engine/render/GLTextureStore.h"
#include "engine/render/Renderer.h"

namespace lark {

class GLRenderer : public Renderer {
  public:
    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    /// The drawable surface in pixels.
    void setSurfaceSize(int width, int height);
    /// Where the design area lands on the surface (pixels, lower left origin) and its size.
    void setViewport(const Rect& pixels, const Size& designSize);
    /// Clears the whole surface (the letterbox bars stay black) and starts a frame.
    void beginFrame();

    void drawQuads(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                   const Quad* quads, size_t count) override;
    void drawTriangles(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                       const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount) override;
    void drawCustom(std::function<void()> command) override;
    void flush() override;
    void reserveTexture(const Texture2D* texture) override;
    TextureUpload prepareTexture(const Texture2D* texture, size_t byteBudget) override;
    bool uploadRows(const Texture2D* texture, int firstRow, int rows,
                    const uint8_t* pixels) override;
    /// True once the device holds the texture's pixels as they are now, every band handed.
    bool isOnDevice(const Texture2D& texture) const;
    /// Sends the frame's batches and has the driver start drawing them (before the swap).
    void submitFrame();

    void beginClipStencil(float alphaThreshold) override;
    void beginClippedContent(bool inverted) override;
    void endClip() override;

    void beginRenderTarget(Texture2D* target) override;
    void clear(const Color4F& color) override;
    void endRenderTarget() override;

    /// RGBA pixels of the current target, rows from the top; (x, y) from its upper left.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height);
    /// Writes the surface as drawn so far to a PNG file.
    bool saveScreenshot(const std::string& path);

    /// Draw calls sent since the last beginFrame (tests and benchmarks watch batching).
    size_t getDrawCallCount() const { return drawCalls_; }

  private:
    struct ClipLevel {
        unsigned reference = 0;
        unsigned mask = 0;
    };
    struct Target {
        unsigned framebuffer = 0;
        int width = 0;
        int height = 0;
        Rect viewport;
        Size designSize;
        /// The clips of the target below, put back when this one ends.
        std::vector<ClipLevel> outerClips;
    };
    struct Framebuffer {
        unsigned handle = 0;
        unsigned stencil = 0;
    };

    bool canAppend(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                   size_t vertexCount) const;
    void startBatch(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                    size_t vertexCount);
    void drawBatch();
    /// Two triangles for each of `count` quads whose corners start at `firstVertex`.
    void appendQuadIndices(size_t firstVertex, size_t count);
    /// The device's texture for `texture`; the white one for untextured shapes.
    unsigned textureHandle(const Texture2D* texture);
    void applyTarget(const Target& target);
    void applyClipTest();
    Framebuffer framebufferFor(Texture2D* texture, unsigned textureHandle);
    static void deleteFramebuffer(const Framebuffer& framebuffer);
    Target& currentTarget() { return targets_.back(); }

    static void releaseTexture(Texture2D* texture);
    static void releaseProgram(uint32_t programId);
    static GLRenderer* current_;

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    const Texture2D* batchTexture_ = nullptr;
    BlendFunc batchBlend_;
    ProgramState* batchProgram_ = nullptr;

    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned quadIndexBuffer_ = 0;
    bool quadsOnly_ = true;
    unsigned whiteTexture_ = 0;
    std::unique_ptr<GLProgramCache> programs_;
    std::unordered_map<unsigned, Framebuffer> framebuffers_;  // by texture handle
    GLTextureStore textures_;

    std::vector<Target> targets_;
    std::vector<ClipLevel> clips_;
    bool drawingStencil_ = false;
    float stencilAlphaThreshold_ = 1.0f;
    size_t drawCalls_ = 0;
};

}  // namespace lark
