/*
 * Collects quads and triangles into one batch and draws it with GL ES 2 when something forces it
 * out. drawQuads and drawTriangles go through startBatch, which flushes if texture, blend, program
 * state or room differ; flush hands the vertices to drawBatch, which sets up GL and issues the
 * call. Whatever changes the viewport, clip or target must flush first, because queued vertices
 * are drawn under the state in force at flush time. Targets and clips are stacks whose begin and
 * end calls must pair up. A frame runs from beginFrame through the draws to submitFrame, on the
 * thread holding the GL context.
 */
#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Texture2D.h"

namespace lark {

namespace {

// 16-bit indices reach this many vertices per draw call.
constexpr size_t kMaxBatchVertices = 65536;
// A level takes one bit, so eight levels use up the 8-bit stencil that framebufferFor allocates.
constexpr size_t kMaxClipDepth = 8;

// The switch has no default; a factor without a case ends up as GL_ONE.
GLenum glBlendFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

/// Design space (0..w, 0..h, y up) to clip space, column-major.
std::array<float, 16> orthographic(const Size& design) {
    std::array<float, 16> m{};
    // Clip x is 2x / width - 1: at a width of 800, x = 0 gives -1, 400 gives 0 and 800 gives 1.
    // The lower bound of 1 keeps an empty size from dividing by zero. Elements 12 and 13 are the
    // translation column.
    m[0] = 2.0f / std::max(design.width, 1.0f);
    m[5] = 2.0f / std::max(design.height, 1.0f);
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = -1.0f;
    m[15] = 1.0f;
    return m;
}

}  // namespace

// The releasers are plain function pointers that carry no object, so they reach the renderer
// through this. It holds one renderer at a time.
GLRenderer* GLRenderer::current_ = nullptr;

GLRenderer::GLRenderer() {
    current_ = this;
    Texture2D::setHandleReleaser(&GLRenderer::releaseTexture);
    GLProgram::setReleaser(&GLRenderer::releaseProgram);

    // Needs a current GL context from here on: buffers, textures and programs are all created in
    // it.
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Batches of quads alone share one index buffer: two triangles per four corners.
    appendQuadIndices(0, kMaxBatchVertices / 4);
    glGenBuffers(1, &quadIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    // 65536 / 4 = 16384 quads give 98304 indices, the last of them 65535, the highest a uint16_t
    // holds. The data stays on the GPU, so indices_ can be emptied for normal use.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STATIC_DRAW);
    indices_.clear();
    // Stands in when a draw has no texture: the shaders multiply by the texel, and white leaves
    // the vertex colour unchanged.
    glGenTextures(1, &whiteTexture_);
    const uint8_t white[] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    programs_ = std::make_unique<GLProgramCache>();

    // clear() keeps a vector's capacity, so the vertex queue, capped at this size, does not
    // reallocate while drawing. The index reserve covers a full batch of quads at six indices per
    // four vertices.
    vertices_.reserve(kMaxBatchVertices);
    indices_.reserve(kMaxBatchVertices * 3 / 2);
    // The first target is the screen. It stays at the bottom of the stack, and render targets go
    // on top of it.
    targets_.push_back(Target{});
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Rows are packed without padding, whatever their length in bytes; GL's default would expect
    // them to start on 4-byte boundaries.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GLRenderer::~GLRenderer() {
    // Textures outlive the context: they upload again into the next renderer's context.
    textures_.detachAll();
    for (auto& [texture, framebuffer] : framebuffers_) {
        deleteFramebuffer(framebuffer);
    }
    // Moved out first: the programs' releaser finds no cache while it goes.
    std::unique_ptr<GLProgramCache> programs = std::move(programs_);
    // The cache's destructor calls glDeleteProgram, so it has to run while the context still
    // exists.
    programs.reset();
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &quadIndexBuffer_);
    current_ = nullptr;
    Texture2D::setHandleReleaser(nullptr);
    GLProgram::setReleaser(nullptr);
}

void GLRenderer::releaseTexture(Texture2D* texture) {
    if (!current_) {
        return;
    }
    GLuint handle = texture->getBackendHandle();
    // Framebuffers are keyed by texture handle. GL may give a deleted handle to a new texture,
    // which would then find the old framebuffer here, so the entry goes along with the texture.
    auto framebuffer = current_->framebuffers_.find(handle);
    if (framebuffer != current_->framebuffers_.end()) {
        deleteFramebuffer(framebuffer->second);
        current_->framebuffers_.erase(framebuffer);
    }
    glDeleteTextures(1, &handle);
    current_->textures_.forget(texture);
    if (current_->batchTexture_ == texture) {
        current_->flush();
    }
}

void GLRenderer::releaseProgram(uint32_t programId) {
    // programs_ is null while the constructor has yet to build the cache and once the destructor
    // has moved it out; a program dying then has nothing to look up.
    if (!current_ || !current_->programs_) {
        return;
    }
    current_->programs_->release(programId);
}

// Only stores the size. beginFrame uses it for the full-surface clear and readPixels to turn rows
// over, so call it before the next frame when the surface changes.
void GLRenderer::setSurfaceSize(int width, int height) {
    Target& screen = targets_.front();
    screen.width = width;
    screen.height = height;
}

void GLRenderer::setViewport(const Rect& pixels, const Size& designSize) {
    // drawBatch builds its projection from the target's design size at draw time, so what was
    // queued under the old size has to be drawn before it changes.
    flush();
    Target& screen = targets_.front();
    screen.viewport = pixels;
    screen.designSize = designSize;
    // With a render target open the values are just kept; endRenderTarget applies them on
    // returning to the screen.
    if (targets_.size() == 1) {
        applyTarget(screen);
    }
}

// Starts from a known state whatever the last frame left: queued vertices are dropped undrawn, and
// render targets or clips still open are forgotten.
void GLRenderer::beginFrame() {
    vertices_.clear();
    indices_.clear();
    quadsOnly_ = true;
    targets_.resize(1);
    clips_.clear();
    drawingStencil_ = false;
    drawCalls_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_STENCIL_TEST);
    // glClear obeys the colour mask, stencil mask and scissor, so all three are opened up before
    // it. Otherwise a clip left over from the last frame would keep parts of the old picture or
    // stencil.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glDisable(GL_SCISSOR_TEST);
    const Target& screen = targets_.front();
    // The clear covers the whole surface, so anything outside the design viewport turns black;
    // applyTarget then narrows the viewport.
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    applyTarget(screen);
}

void GLRenderer::applyTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    const Rect& v = target.viewport;
    glViewport(GLint(std::lround(v.origin.x)), GLint(std::lround(v.origin.y)),
               GLsizei(std::lround(v.size.width)), GLsizei(std::lround(v.size.height)));
}

// An empty queue answers false, so that startBatch records fresh keys instead of comparing with
// those of a batch already drawn. With 65000 vertices queued, another 800 would make 65800, over
// the limit, and also answers false.
bool GLRenderer::canAppend(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                           size_t vertexCount) const {
    return !vertices_.empty() && texture == batchTexture_ && blend == batchBlend_ &&
           program == batchProgram_ && vertices_.size() + vertexCount <= kMaxBatchVertices;
}

// The flush must come before the new keys are stored, since drawBatch reads them for the old
// vertices.
void GLRenderer::startBatch(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                            size_t vertexCount) {
    if (canAppend(texture, blend, program, vertexCount)) {
        return;
    }
    flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchProgram_ = program;
}

void GLRenderer::drawQuads(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                           const Quad* quads, size_t count) {
    static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "a quad is four vertices in a row");
    constexpr size_t kQuadsPerBatch = kMaxBatchVertices / 4;
    while (count > 0) {
        // Long runs are split: 20000 quads go out as 16384 and then 3616. The first chunk fills a
        // whole batch by itself, so the second one starts another.
        const size_t chunk = std::min(count, kQuadsPerBatch);
        startBatch(texture, blend, program, chunk * 4);
        const size_t firstVertex = vertices_.size();
        const auto* corners = reinterpret_cast<const Vertex*>(quads);
        vertices_.insert(vertices_.end(), corners, corners + chunk * 4);
        // While the batch holds nothing but quads, the shared index buffer already describes it,
        // and only vertices are queued.
        if (!quadsOnly_) {
            appendQuadIndices(firstVertex, chunk);
        }
        quads += chunk;
        count -= chunk;
    }
}

void GLRenderer::appendQuadIndices(size_t firstVertex, size_t count) {
    for (size_t q = 0; q < count; ++q) {
        const auto first = uint16_t(firstVertex + q * 4);
        // Corners 0, 1, 2 and 2, 1, 3 make the two triangles, so the quad's vertices must be
        // stored in zigzag order, not around the edge. For the second quad, first is 4 and the
        // indices are 4, 5, 6, 6, 5, 7.
        indices_.insert(indices_.end(),
                        {first, uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 2),
                         uint16_t(first + 1), uint16_t(first + 3)});
    }
}

void GLRenderer::drawTriangles(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                               const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount) {
    // More vertices than one batch can address are not split, as triangles may refer to any of
    // them; the whole call is dropped.
    if (vertexCount == 0 || indexCount == 0 || vertexCount > kMaxBatchVertices) {
        return;
    }
    // Must precede the test of quadsOnly_ below, as a flush in here sets it back to true.
    startBatch(texture, blend, program, vertexCount);
    if (quadsOnly_) {
        // The batch so far used the shared quad indices; from here it carries its own.
        appendQuadIndices(0, vertices_.size() / 4);
        quadsOnly_ = false;
    }
    // Indices are rebased onto the queue: after three quads base is 12, and index 2 becomes 14.
    // startBatch made sure that base plus vertexCount is at most 65536, so the sums fit in 16
    // bits.
    auto base = uint16_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] < vertexCount) {
            indices_.push_back(uint16_t(base + indices[i]));
        }
    }
}

// Earlier draws go out first, so the command paints over them in scene order. drawBatch sets
// program, texture, blending, buffers and attributes anew, but not framebuffer, viewport, stencil,
// colour mask or scissor; a command that changes those must put them back.
void GLRenderer::drawCustom(std::function<void()> command) {
    flush();
    if (command) {
        command();
    }
}

void GLRenderer::flush() {
    // A mixed batch can have vertices but no indices, if every index given was out of range; it
    // needs no draw call.
    if (!vertices_.empty() && (quadsOnly_ || !indices_.empty())) {
        drawBatch();
    }
    vertices_.clear();
    indices_.clear();
    // An empty batch counts as quads only, so the next one begins on the shared index buffer.
    quadsOnly_ = true;
}

void GLRenderer::submitFrame() {
    flush();
    // A window's swap does this itself; an offscreen surface's swap shows nothing and hands
    // the driver nothing, so a software driver would keep collecting frames and draw a second
    // of them at once when its queue fills, in one long frame.
    glFlush();
}

Renderer::TextureUpload GLRenderer::prepareTexture(const Texture2D* texture, size_t byteBudget) {
    return textures_.prepareTexture(texture, byteBudget);
}

bool GLRenderer::uploadRows(const Texture2D* texture, int firstRow, int rows,
                            const uint8_t* pixels) {
    return textures_.uploadRows(texture, firstRow, rows, pixels);
}

bool GLRenderer::isOnDevice(const Texture2D& texture) const {
    return textures_.isOnDevice(texture);
}

void GLRenderer::reserveTexture(const Texture2D* texture) {
    textures_.reserveTexture(texture);
}

unsigned GLRenderer::textureHandle(const Texture2D* texture) {
    return texture ? textures_.textureHandle(texture) : whiteTexture_;
}

void GLRenderer::drawBatch() {
    GLProgramCache::CompiledProgram* program =
        programs_->programFor(batchProgram_, drawingStencil_ && stencilAlphaThreshold_ < 1.0f);
    glUseProgram(program->handle);
    const Target& target = currentTarget();
    const auto projection = orthographic(target.designSize);
    glUniformMatrix4fv(program->mvp, 1, GL_FALSE, projection.data());
    glUniform1i(program->texture, 0);
    // u_alphaValue exists in the built-in alpha-test program. A node's own program drawn into a
    // stencil gets no threshold from here.
    if (program == programs_->alphaTestProgram()) {
        glUniform1f(program->location("u_alphaValue"), stencilAlphaThreshold_);
    }
    // If the node's program did not build, programFor returned the default one; its callbacks and
    // uniforms are skipped because they were meant for another shader.
    if (batchProgram_ && program != programs_->defaultProgram()) {
        // Callbacks run before the uniforms are read, so a value set by one counts for this very
        // draw.
        batchProgram_->runCallbacks();
        for (const auto& [name, value] : batchProgram_->getUniforms()) {
            GLint location = program->location(name);
            if (location < 0) {
                continue;
            }
            if (value.kind == UniformValue::Kind::Int) {
                glUniform1i(location, value.integer);
                continue;
            }
            // The count of floats picks the GLSL type: 1 to 4 for float to vec4, 16 for a
            // column-major mat4. Other counts are skipped.
            switch (value.count) {
                case 1:
                    glUniform1fv(location, 1, value.floats.data());
                    break;
                case 2:
                    glUniform2fv(location, 1, value.floats.data());
                    break;
                case 3:
                    glUniform3fv(location, 1, value.floats.data());
                    break;
                case 4:
                    glUniform4fv(location, 1, value.floats.data());
                    break;
                case 16:
                    glUniformMatrix4fv(location, 1, GL_FALSE, value.floats.data());
                    break;
                default:
                    break;
            }
        }
    }

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureHandle(batchTexture_));
    glEnable(GL_BLEND);
    glBlendFunc(glBlendFactor(batchBlend_.src), glBlendFactor(batchBlend_.dst));

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Four vertices make six indices: three quads are 12 vertices, 12 / 4 * 6 = 18 indices.
    GLsizei indexCount = GLsizei(vertices_.size() / 4 * 6);
    if (quadsOnly_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    } else {
        indexCount = GLsizei(indices_.size());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)),
                     indices_.data(), GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(GLProgramCache::kPositionAttribute);
    glEnableVertexAttribArray(GLProgramCache::kColorAttribute);
    glEnableVertexAttribArray(GLProgramCache::kTexCoordAttribute);
    // Two floats feed a vec4 attribute; GL fills in z = 0 and w = 1, which the projection's
    // translation relies on.
    glVertexAttribPointer(GLProgramCache::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgramCache::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                          sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(GLProgramCache::kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));
    // With an element buffer bound, the last argument is an offset into it, so null means its
    // start.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
}

// ---- clipping -------------------------------------------------------------------------------
// Each clip owns one stencil bit. A clip's area is marked only where the clips around it pass,
// so nested clips show the intersection without redrawing the outer stencils.

void GLRenderer::beginClipStencil(float alphaThreshold) {
    flush();
    if (clips_.size() >= kMaxClipDepth) {
        log("clipping nested deeper than %zu levels: the inner clip is ignored", kMaxClipDepth);
        // A copy of the outer level is pushed so that the matching endClip has something to pop.
        // With the stencil mask at 0 the shapes leave no mark, and the content is then tested like
        // the outer clip's.
        clips_.push_back(clips_.empty() ? ClipLevel{} : clips_.back());
        drawingStencil_ = true;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0);
        return;
    }
    const ClipLevel outer = clips_.empty() ? ClipLevel{} : clips_.back();
    const unsigned bit = 1u << clips_.size();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(0);
    // The write mask limits this clear to the new level's bit: marks of an earlier clip at the
    // same depth vanish, those of the outer clips stay.
    glClear(GL_STENCIL_BUFFER_BIT);
    // Inside an outer clip with reference 1 and mask 1, bit is 2: the test compares only bit 1,
    // and a passing pixel is given 3, of which the write mask lets through just bit 2. The new
    // level is then reference 3, mask 3.
    glStencilFunc(GL_EQUAL, GLint(outer.reference | bit), outer.mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    clips_.push_back(ClipLevel{outer.reference | bit, outer.mask | bit});
    drawingStencil_ = true;
    stencilAlphaThreshold_ = alphaThreshold;
}

void GLRenderer::beginClippedContent(bool inverted) {
    flush();
    if (clips_.empty()) {
        return;
    }
    ClipLevel& level = clips_.back();
    // Inverting clears the level's bit in the reference but leaves it in the mask: reference 3
    // becomes 1 under mask 3, so content shows where the outer clip passes and this one is
    // unmarked. A level beyond the depth limit owns no bit and is left alone.
    if (clips_.size() <= kMaxClipDepth && inverted) {
        const unsigned bit = 1u << (clips_.size() - 1);
        level.reference &= ~bit;
    }
    drawingStencil_ = false;
    applyClipTest();
}

void GLRenderer::endClip() {
    flush();
    if (clips_.empty()) {
        return;
    }
    // The level's bit remains in the stencil buffer, but the mask of the clips still open does not
    // include it.
    clips_.pop_back();
    drawingStencil_ = false;
    applyClipTest();
}

// Puts GL in line with the top of clips_: colour writes on, stencil read but not written. Callers
// flush first, or queued shapes would be drawn under the new test.
void GLRenderer::applyClipTest() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    if (clips_.empty()) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, GLint(clips_.back().reference), clips_.back().mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// ---- render targets -------------------------------------------------------------------------

void GLRenderer::deleteFramebuffer(const Framebuffer& framebuffer) {
    glDeleteFramebuffers(1, &framebuffer.handle);
    glDeleteRenderbuffers(1, &framebuffer.stencil);
}

// Creates the framebuffer on first use and leaves it bound, while a cached one is returned without
// binding, so callers bind it themselves through applyTarget.
GLRenderer::Framebuffer GLRenderer::framebufferFor(Texture2D* texture, unsigned handle) {
    auto found = framebuffers_.find(handle);
    if (found != framebuffers_.end()) {
        return found->second;
    }
    // Its own stencil, so clipping nodes work inside a render texture too.
    Framebuffer framebuffer;
    glGenFramebuffers(1, &framebuffer.handle);
    glGenRenderbuffers(1, &framebuffer.stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, framebuffer.stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, texture->getPixelsWide(),
                          texture->getPixelsHigh());
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.handle);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              framebuffer.stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Some devices take no separate stencil: draw without clipping rather than not at all.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("render target %dx%d is not usable", texture->getPixelsWide(),
                texture->getPixelsHigh());
        }
    }
    // Stored even when unusable, so the checks and the log line come once per texture handle.
    framebuffers_.emplace(handle, framebuffer);
    return framebuffer;
}

void GLRenderer::beginRenderTarget(Texture2D* texture) {
    flush();
    if (!texture) {
        return;
    }
    Target target;
    target.framebuffer = framebufferFor(texture, textureHandle(texture)).handle;
    target.width = texture->getPixelsWide();
    target.height = texture->getPixelsHigh();
    // Inside a render target one design unit is one pixel of the texture.
    target.viewport = Rect(0, 0, float(target.width), float(target.height));
    target.designSize = Size(float(target.width), float(target.height));
    // Open clips refer to bits in the other framebuffer's stencil, so they are set aside here and
    // endRenderTarget brings them back.
    target.outerClips = std::move(clips_);
    clips_.clear();
    drawingStencil_ = false;
    targets_.push_back(std::move(target));
    applyTarget(targets_.back());
    glClearStencil(0);
    // glClear obeys the stencil mask, which is 0 while clipped content is drawn, so it is opened
    // first; applyClipTest closes it again. The colours are not cleared, so the texture keeps its
    // earlier picture unless clear() is called.
    glStencilMask(0xff);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyClipTest();
}

void GLRenderer::clear(const Color4F& color) {
    flush();
    const Target& target = currentTarget();
    // glClear ignores the viewport, so a scissor of the same size confines it and leaves the
    // surface around it alone. It ignores the stencil test as well: the whole viewport is filled
    // even inside a clip.
    glEnable(GL_SCISSOR_TEST);
    const Rect& v = target.viewport;
    glScissor(GLint(std::lround(v.origin.x)), GLint(std::lround(v.origin.y)),
              GLsizei(std::lround(v.size.width)), GLsizei(std::lround(v.size.height)));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::endRenderTarget() {
    flush();
    // The screen at the bottom of the stack is not popped.
    if (targets_.size() <= 1) {
        return;
    }
    clips_ = std::move(targets_.back().outerClips);
    // The clips must be moved out before this, as popping destroys the target that holds them.
    targets_.pop_back();
    applyTarget(currentTarget());
    applyClipTest();
}

// ---- reading back ---------------------------------------------------------------------------

std::vector<uint8_t> GLRenderer::readPixels(int x, int y, int width, int height) {
    // Queued draws have to reach the framebuffer first, or they would be absent from the result.
    flush();
    const Target& target = currentTarget();
    std::vector<uint8_t> upsideDown(size_t(width) * size_t(height) * 4);
    // y counts from the top, while GL counts rows from the bottom: in a target 600 high, y = 10
    // and height = 100 read from row 490.
    glReadPixels(x, target.height - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 upsideDown.data());
    std::vector<uint8_t> rows(upsideDown.size());
    const size_t stride = size_t(width) * 4;
    for (int row = 0; row < height; ++row) {
        // Row 0 of the result is the last row GL returned.
        std::copy_n(upsideDown.begin() + ptrdiff_t(size_t(height - 1 - row) * stride), stride,
                    rows.begin() + ptrdiff_t(size_t(row) * stride));
    }
    return rows;
}

bool GLRenderer::saveScreenshot(const std::string& path) {
    const Target& screen = targets_.front();
    // Works on the screen alone and refuses while a render target is open, since readPixels would
    // read that target instead.
    if (targets_.size() != 1 || screen.width <= 0 || screen.height <= 0) {
        return false;
    }
    std::vector<uint8_t> pixels = readPixels(0, 0, screen.width, screen.height);
    // The surface's alpha is not what a player sees: the window shows it opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    // The surface borrows the memory of pixels, which must outlive it. On a little-endian machine
    // this format means bytes in the order R, G, B, A, as glReadPixels delivers them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), screen.width, screen.height, 32, screen.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        log("screenshot %s could not be written", path.c_str());
    }
    return saved;
}

}  // namespace lark
