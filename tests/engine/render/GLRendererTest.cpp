/*
 * Drives the renderer directly on an offscreen surface and compares pixels read back from it with
 * colours worked out by hand. Most tests queue quads or triangles and go straight to pixelAt
 * without a flush, so they count on the read-back to include what is still queued. Coordinates are
 * in points with y running up, and colours are premultiplied by alpha. Clips follow a fixed order:
 * beginClipStencil, the drawing that marks the shape, beginClippedContent, the content, then one
 * endClip for each beginClipStencil. Render targets are bracketed in the same way by
 * beginRenderTarget and endRenderTarget, and clips opened inside one are closed before it ends.
 */
#include "engine/render/GLRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/OffscreenSurface.h"
#include "tests/support/TempFolder.h"

namespace lark {
namespace {

using testing::near;

// Fills size * size texels with one colour, 4 bytes each, so the default size gives 64 bytes. The
// colour goes in as given, so a translucent one has to be premultiplied by the caller.
Texture2D* solidTexture(Color4B color, int size = 4) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < size * size; ++i) {
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return Texture2D::createWithPixels(size, size, std::move(pixels));
}

class GLRendererTest : public testing::OffscreenSurface {};

// Three quads of one texture arrive in two calls, yet count as a single draw call, because
// texture, blend function and program state match.
TEST_F(GLRendererTest, ConsecutiveQuadsOfOneTextureGoOutInOneDrawCall) {
    Texture2D* red = solidTexture({255, 0, 0, 255});
    Texture2D* blue = solidTexture({0, 0, 255, 255});
    const Quad row[] = {rectQuad(0, 0, 20, 20), rectQuad(30, 0, 50, 20), rectQuad(60, 0, 80, 20)};
    renderer().drawQuads(red, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, row, 2);
    renderer().drawQuads(red, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, row + 2, 1);
    // The count is read only after a flush, so that the batch still being gathered is included in
    // it.
    renderer().flush();
    EXPECT_EQ(renderer().getDrawCallCount(), 1u);

    // A change of texture or of blend function starts a new batch, in drawing order.
    const Quad top = rectQuad(0, 50, 40, 90);
    // Blue covers x 0 to 40 and the additive red x 20 to 60, so the two overlap between 20 and 40.
    renderer().drawQuads(blue, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &top, 1);
    const Quad overlap = rectQuad(20, 50, 60, 90);
    renderer().drawQuads(red, BlendFunc::ADDITIVE, nullptr, &overlap, 1);
    renderer().flush();
    // The count carries on over flushes: 1 from the first batch, then one for blue and one for the
    // additive red.
    EXPECT_EQ(renderer().getDrawCallCount(), 3u);

    EXPECT_TRUE(near(pixelAt(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(70, 10), {255, 0, 0, 255}));
    // In the gap between the first quad, which ends at 20, and the second, which starts at 30:
    // sharing a batch must not join them.
    EXPECT_TRUE(near(pixelAt(25, 10), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(10, 70), {0, 0, 255, 255}));
    // Also proves the order. Were the opaque blue drawn after the red, it would cover it and this
    // probe would read plain blue.
    EXPECT_TRUE(near(pixelAt(30, 70), {255, 0, 255, 255}));  // red added onto blue
    // Right of the blue quad the red is added to black, so it stays pure red.
    EXPECT_TRUE(near(pixelAt(50, 70), {255, 0, 0, 255}));
}

// Without a texture the vertex colour alone is shown, and quads and indexed triangles may share
// one batch.
TEST_F(GLRendererTest, QuadsAndTrianglesSharingABatchAllShow) {
    const Quad first = rectQuad(0, 0, 30, 30, {255, 0, 0, 255});
    const Vertex triangle[] = {{Vec2(40, 0), {0, 255, 0, 255}, Vec2()},
                               {Vec2(70, 0), {0, 255, 0, 255}, Vec2()},
                               {Vec2(40, 30), {0, 255, 0, 255}, Vec2()}};
    // The indices count from the triangle's own first vertex, although the first quad's four
    // vertices come before it in the batch. Taken as they stand, they would pick the quad's
    // corners and the probe at (45, 5) would stay black.
    const uint16_t order[] = {0, 1, 2};
    const Quad last = rectQuad(70, 70, 100, 100, {0, 0, 255, 255});
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &first, 1);
    renderer().drawTriangles(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, triangle, 3, order,
                             3);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &last, 1);
    renderer().flush();
    EXPECT_EQ(renderer().getDrawCallCount(), 1u);
    EXPECT_TRUE(near(pixelAt(15, 15), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(45, 5), {0, 255, 0, 255}));
    // The slanted edge runs from (70, 0) to (40, 30), where x + y = 70. This probe adds up to 90
    // and lies outside; (45, 5) adds up to 50 and lies inside.
    EXPECT_TRUE(near(pixelAt(65, 25), {0, 0, 0, 255})) << "beyond the triangle's slope";
    EXPECT_TRUE(near(pixelAt(85, 85), {0, 0, 255, 255}));
}

TEST_F(GLRendererTest, VertexColourAndTranslucencyBlendPremultiplied) {
    const Quad back = rectQuad(0, 0, 100, 100, {0, 0, 255, 255});
    // Passes the quad's four corners as a plain vertex array, which relies on them lying one after
    // another in Quad with tl first. The index array is a temporary that ends with this statement,
    // so the indices have to be used up or copied within the call.
    renderer().drawTriangles(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &back.tl, 4,
                             std::array<uint16_t, 6>{0, 1, 2, 2, 1, 3}.data(), 6);
    // Half-transparent white, premultiplied: (128, 128, 128, 128).
    const Quad veil = rectQuad(0, 0, 50, 100, {128, 128, 128, 128});
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &veil, 1);
    // Premultiplied blending adds the source unscaled to the rest of what lies below: red is 128 +
    // 0, blue is 128 + 255 * 127 / 255 = 255. Scaling the source by its alpha again would give a
    // red of only about 64.
    EXPECT_TRUE(near(pixelAt(25, 50), {128, 128, 255, 255}));
    EXPECT_TRUE(near(pixelAt(75, 50), {0, 0, 255, 255}));
}

// The outer clip spans x 0 to 60 and the inner one 40 to 100, so only 40 to 60 passes both.
TEST_F(GLRendererTest, NestedClipsShowOnlyTheirIntersectionAndEndCleanly) {
    const Quad left = rectQuad(0, 0, 60, 100);
    const Quad right = rectQuad(40, 0, 100, 100);
    const Quad everything = rectQuad(0, 0, 100, 100, {0, 255, 0, 255});

    renderer().beginClipStencil(1.0f);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &left, 1);
    renderer().beginClippedContent(false);
    renderer().beginClipStencil(1.0f);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &right, 1);
    renderer().beginClippedContent(false);
    // Covers the whole surface, so the clips alone decide which probes turn green.
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &everything, 1);
    // Closes the inner clip only; the outer one has to come back as it was before the inner
    // stencil was drawn.
    renderer().endClip();
    EXPECT_TRUE(near(pixelAt(50, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(20, 50), {0, 0, 0, 255})) << "outside the inner clip";
    EXPECT_TRUE(near(pixelAt(80, 50), {0, 0, 0, 255})) << "outside the outer clip";

    // Back in the outer clip only: its whole area shows again, nothing outside it.
    const Quad red = rectQuad(0, 0, 100, 30, {255, 0, 0, 255});
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &red, 1);
    EXPECT_TRUE(near(pixelAt(20, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(80, 10), {0, 0, 0, 255}));
    renderer().endClip();

    const Quad white = rectQuad(0, 90, 100, 100, {255, 255, 255, 255});
    // Drawn with both clips closed. The probe at x = 95 lies outside the outer clip's 0 to 60, so
    // a clip still in force would leave it black.
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &white, 1);
    EXPECT_TRUE(near(pixelAt(95, 95), {255, 255, 255, 255})) << "no clip left behind";
}

TEST_F(GLRendererTest, InvertedClipShowsOnlyOutsideItsStencil) {
    const Quad hole = rectQuad(25, 25, 75, 75);
    const Quad everything = rectQuad(0, 0, 100, 100, {255, 255, 0, 255});
    renderer().beginClipStencil(1.0f);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &hole, 1);
    // Passing true turns the test round: content shows where the stencil was not marked, here
    // outside the square from 25 to 75.
    renderer().beginClippedContent(true);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &everything, 1);
    renderer().endClip();
    EXPECT_TRUE(near(pixelAt(50, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(10, 10), {255, 255, 0, 255}));
}

TEST_F(GLRendererTest, StencilAlphaThresholdLeavesTransparentPixelsUnmarked) {
    // Left half opaque, right half fully transparent.
    std::vector<uint8_t> pixels;
    // Each of the four rows holds two opaque texels and then two transparent ones.
    for (int i = 0; i < 4; ++i) {
        pixels.insert(pixels.end(),
                      {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    Texture2D* half = Texture2D::createWithPixels(4, 4, std::move(pixels));
    const Quad stencil = rectQuad(0, 0, 100, 100);
    const Quad everything = rectQuad(0, 0, 100, 100, {255, 0, 0, 255});
    // With this threshold, texels of alpha 0 leave no mark. If the quad's whole rectangle marked
    // the stencil, the probe at x = 80 would turn red. Both probes keep well away from the seam at
    // x = 50, where filtering may mix the halves.
    renderer().beginClipStencil(0.05f);
    renderer().drawQuads(half, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &stencil, 1);
    renderer().beginClippedContent(false);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &everything, 1);
    renderer().endClip();
    EXPECT_TRUE(near(pixelAt(20, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(80, 50), {0, 0, 0, 255}));
}

TEST_F(GLRendererTest, RenderTargetKeepsWhatWasDrawnIntoIt) {
    Texture2D* target = Texture2D::createRenderTarget(20, 10);
    // Until endRenderTarget, drawing goes to the target in its own 20 x 10 coordinates instead of
    // the surface's.
    renderer().beginRenderTarget(target);
    renderer().clear(Color4F{0, 0, 0, 0});
    // Lower half green, upper half blue, in the target's own pixels (y up).
    const Quad lower = rectQuad(0, 0, 20, 5, {0, 255, 0, 255});
    const Quad upper = rectQuad(0, 5, 20, 10, {0, 0, 255, 255});
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &lower, 1);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &upper, 1);
    renderer().endRenderTarget();

    // The target is stored bottom row first: texture rows run upwards, so draw it flipped.
    Quad shown = rectQuad(0, 0, 100, 100);
    std::swap(shown.tl.texCoord, shown.bl.texCoord);
    std::swap(shown.tr.texCoord, shown.br.texCoord);
    // Stretches the 10 rows over 100 points, so the probe at y = 20 reads the target at height 2,
    // in the green half, and y = 80 reads height 8, in the blue half.
    renderer().drawQuads(target, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &shown, 1);
    EXPECT_TRUE(near(pixelAt(50, 20), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(50, 80), {0, 0, 255, 255}));
}

TEST_F(GLRendererTest, ClipsInsideARenderTargetStayThereAndTheScreensClipResumes) {
    const Quad leftHalf = rectQuad(0, 0, 50, 100);
    // This clip is still open when the render target begins, so the renderer has to set it aside
    // and bring it back afterwards.
    renderer().beginClipStencil(1.0f);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &leftHalf, 1);
    renderer().beginClippedContent(false);

    // Inside the target: its own clip, the lower half of its 10 x 10 pixels.
    Texture2D* target = Texture2D::createRenderTarget(10, 10);
    renderer().beginRenderTarget(target);
    // Makes the target transparent first; its upper half is never drawn over and must let the
    // black surface show through later.
    renderer().clear(Color4F{0, 0, 0, 0});
    const Quad lower = rectQuad(0, 0, 10, 5);
    const Quad all = rectQuad(0, 0, 10, 10, {0, 255, 0, 255});
    renderer().beginClipStencil(1.0f);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &lower, 1);
    renderer().beginClippedContent(false);
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &all, 1);
    // Ends the target's own clip; the screen's clip stays open until the endClip after the target
    // has been drawn.
    renderer().endClip();
    renderer().endRenderTarget();

    // Back on screen the left-half clip still holds; the target shows green below, clear above.
    Quad shown = rectQuad(0, 0, 100, 100);
    std::swap(shown.tl.texCoord, shown.bl.texCoord);
    std::swap(shown.tr.texCoord, shown.br.texCoord);
    renderer().drawQuads(target, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &shown, 1);
    renderer().endClip();
    EXPECT_TRUE(near(pixelAt(25, 25), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(25, 75), {0, 0, 0, 255}));
    // The target is green at this height across its full width, so only the resumed left-half clip
    // can keep this probe black.
    EXPECT_TRUE(near(pixelAt(75, 25), {0, 0, 0, 255})) << "the screen's clip resumed";
}

TEST_F(GLRendererTest, ProgramStateUniformsAndPerDrawCallbackTintHalfway) {
    FileUtils* files = FileUtils::getInstance();
    // FileUtils is shared by the whole process, so the search paths are saved here and put back as
    // soon as the program is made. That happens before the ASSERT, whose early return would
    // otherwise leave the fixture folder among them.
    const std::vector<std::string> searchPathsBefore = files->getSearchPaths();
    files->addSearchPath(MEADOW_TEST_FIXTURES);
    GLProgram* program = GLProgram::createWithFilenames("shaders/tint.vsh", "shaders/tint.fsh");
    files->setSearchPaths(searchPathsBefore);
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::create(program);
    state->setUniformVec4("u_blendColor", Color4F{1, 0, 0, 1});
    float weight = 0.0f;
    int calls = 0;
    // Captures weight and calls by reference, so it sees the value weight has when the callback
    // runs, not the one it had when it was registered.
    state->setUniformCallback("u_alpha", [&](ProgramState& s, const std::string& name) {
        ++calls;
        s.setUniformFloat(name, weight);
    });
    Texture2D* grey = solidTexture({128, 128, 128, 255});
    const Quad left = rectQuad(0, 0, 50, 100);
    const Quad right = rectQuad(50, 0, 100, 100);

    weight = 0.5f;
    renderer().drawQuads(grey, BlendFunc::ALPHA_PREMULTIPLIED, state, &left, 1);
    // The left quad has to go out while weight is still 0.5. Left in the queue, it could be drawn
    // together with the right one, at weight 0.
    renderer().flush();
    weight = 0.0f;
    renderer().drawQuads(grey, BlendFunc::ALPHA_PREMULTIPLIED, state, &right, 1);
    // Halfway from grey 128 to red: (128 + 255) / 2 gives about 191, and 128 / 2 gives 64 for
    // green and blue.
    EXPECT_TRUE(near(pixelAt(25, 50), {191, 64, 64, 255}));
    EXPECT_TRUE(near(pixelAt(75, 50), {128, 128, 128, 255})) << "weight 0 leaves it unchanged";
    // One call for each of the two draws; reading pixels back must not run the callback again.
    EXPECT_EQ(calls, 2);
}

// Neither string is valid GLSL, and the quad must still appear in its vertex colour.
TEST_F(GLRendererTest, BrokenShaderDrawsWithTheDefaultProgram) {
    ProgramState* state = ProgramState::create(GLProgram::createWithSources("nonsense", "{"));
    const Quad all = rectQuad(0, 0, 100, 100, {0, 255, 0, 255});
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, state, &all, 1);
    EXPECT_TRUE(near(pixelAt(50, 50), {0, 255, 0, 255}));
}

TEST_F(GLRendererTest, ScreenshotWritesTheSurfaceAsAPng) {
    const Quad top = rectQuad(0, 50, 100, 100, {255, 0, 0, 255});
    // Not flushed, so saveScreenshot has to include drawing that is still queued.
    renderer().drawQuads(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, nullptr, &top, 1);
    const TempFolder folder;
    const std::filesystem::path path = folder.file("screenshot.png");
    ASSERT_TRUE(renderer().saveScreenshot(path.string()));
    SDL_Surface* image = IMG_Load(path.string().c_str());
    ASSERT_NE(image, nullptr);
    // On a little-endian machine this format lays the bytes out as R, G, B, A, so byte 0 of a
    // pixel is its red. The conversion makes a new surface, so both it and the loaded one need
    // freeing.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(image);
    EXPECT_EQ(rgba->w, kSize);
    EXPECT_EQ(rgba->h, kSize);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // The file's first row is the top of the screen.
    EXPECT_EQ(pixels[0], 255);
    // Red of the first pixel in the last row, found through pitch because rows may be padded. The
    // bottom half was not drawn, so it is 0; an image saved upside down would swap the two values.
    EXPECT_EQ(pixels[size_t(rgba->pitch) * size_t(kSize - 1)], 0);
    SDL_FreeSurface(rgba);
}

}  // namespace
}  // namespace lark
