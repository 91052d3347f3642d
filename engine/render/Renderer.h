// What nodes draw with. The scene graph hands the renderer geometry already in design space;
// the renderer batches consecutive quads that share texture, blend function and program.
// Backends: the GL ES renderer draws on a screen or offscreen surface, NullRenderer draws
// nothing (headless runs and tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/Types.h"

namespace lark {

class Texture2D;
class ProgramState;

/// One corner of a quad or triangle, in design space after the node's transform.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

/// Four corners in the order top-left, bottom-left, top-right, bottom-right.
struct Quad {
    Vertex tl, bl, tr, br;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    /// Textured quads. `program` null means the default textured program.
    virtual void drawQuads(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                           const Quad* quads, size_t count) = 0;
    /// Indexed triangles; `texture` null draws untextured (vertex colours only).
    virtual void drawTriangles(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                               const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount) = 0;
    /// Runs `command` in drawing order, after every batch queued before it.
    virtual void drawCustom(std::function<void()> command) = 0;
    /// Sends every queued batch to the device.
    virtual void flush() = 0;
    /// Makes room on the device for a texture whose pixels come later (prepareTexture). A
    /// software driver clears the room as it makes it, in time that grows with the size: the
    /// cache does it for every texture as soon as it is asked for, which for a scene's pictures
    /// is while the scene opens.
    virtual void reserveTexture(const Texture2D* /*texture*/) {}
    /// How far prepareTexture got.
    struct TextureUpload {
        size_t bytes = 0;      ///< pixels handed to the device by this call
        bool finished = true;  ///< the whole texture is on the device
    };
    /// Hands a texture's pixels to the device ahead of the first frame that draws it: about
    /// `byteBudget` bytes of its rows (one row at least), the rest in later calls.
    virtual TextureUpload prepareTexture(const Texture2D* /*texture*/, size_t /*byteBudget*/) {
        return {};
    }
    /// Hands `rows` rows of a texture decoded a band at a time, from `firstRow` (the bands come
    /// top first, each following the one before), in the texture's device format; true once
    /// every row is on the device, or when the texture was drawn meanwhile and so put there
    /// whole.
    virtual bool uploadRows(const Texture2D* /*texture*/, int /*firstRow*/, int /*rows*/,
                            const uint8_t* /*pixels*/) {
        return true;
    }

    // ---- clipping (stencil; clips nest, each one inside the ones around it) -----------------
    /// What is drawn from here until beginClippedContent() marks the clip area instead of
    /// showing; fragments whose alpha is not above `alphaThreshold` leave no mark (1 = keep all
    /// of the geometry).
    virtual void beginClipStencil(float /*alphaThreshold*/) {}
    /// What follows shows only inside the marked area (outside it when `inverted`).
    virtual void beginClippedContent(bool /*inverted*/) {}
    /// Ends the innermost clip; drawing goes back to the clip around it.
    virtual void endClip() {}

    // ---- render targets ---------------------------------------------------------------------
    /// Draws into `target` (a texture made with Texture2D::createRenderTarget) until the
    /// matching endRenderTarget(); the design space is the texture's own pixels, y up.
    virtual void beginRenderTarget(Texture2D* /*target*/) {}
    /// Fills the current target (or the screen's design area) with one colour.
    virtual void clear(const Color4F& /*color*/) {}
    virtual void endRenderTarget() {}
};

}  // namespace lark

// After Renderer, so that code including only this header still finds NullRenderer.
#include "engine/render/NullRenderer.h"
