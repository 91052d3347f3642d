// The tint shaders shipped under assets/shaders, compiled and drawn on the offscreen surface.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/OffscreenSurface.h"

namespace lark {
namespace {

using testing::near;

class BlendColorShaderTest : public testing::OffscreenSurface {
  protected:
    void SetUp() override {
        OffscreenSurface::SetUp();
        // Only the shipped shaders: other tests' fixtures hold stand-ins of the same names.
        FileUtils::getInstance()->setSearchPaths({MEADOW_ASSETS_DIR});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(searchPathsBefore);
        OffscreenSurface::TearDown();
    }
    std::vector<std::string> searchPathsBefore = FileUtils::getInstance()->getSearchPaths();

    /// Draws a 4x4 texture of `texel` (premultiplied) tinted at `weight` into the 20-point
    /// column starting at `x`, over the cleared surface, and reads the column's middle.
    Color4B tinted(Color4B texel, Color4F blend, float weight, float x) {
        GLProgram* program =
            GLProgram::createWithFilenames("shaders/blend_color.vsh", "shaders/blend_color.fsh");
        EXPECT_NE(program, nullptr);
        ProgramState* state = ProgramState::create(program);
        state->setUniformVec4("u_blendColor", blend);
        state->setUniformFloat("u_alpha", weight);
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 16; ++i)
            pixels.insert(pixels.end(), {texel.r, texel.g, texel.b, texel.a});
        Texture2D* texture = Texture2D::createWithPixels(4, 4, std::move(pixels));
        const Quad column = rectQuad(x, 0, x + 20, 100, {255, 255, 255, 255});
        renderer().drawQuads(texture, BlendFunc::ALPHA_PREMULTIPLIED, state, &column, 1);
        return pixelAt(x + 10, 50);
    }
};

TEST_F(BlendColorShaderTest, WeightMovesTheColourTowardsTheBlendColour) {
    struct Case {
        float weight;
        Color4B expected;
    };
    float x = 0;
    for (const Case& c : std::vector<Case>{
             {0.0f, {40, 120, 200, 255}}, {0.5f, {148, 60, 100, 255}}, {1.0f, {255, 0, 0, 255}}}) {
        EXPECT_TRUE(near(tinted({40, 120, 200, 255}, Color4F{1, 0, 0, 1}, c.weight, x), c.expected))
            << "weight " << c.weight;
        x += 30;
    }
}

TEST_F(BlendColorShaderTest, TintStaysInsideTheSpritesShape) {
    // Half-transparent white over the cleared surface: a full red tint gives half-strength
    // red, and a fully transparent texel stays invisible (no halo around sprites).
    const Color4B background = pixelAt(90, 50);
    EXPECT_TRUE(near(tinted({128, 128, 128, 128}, Color4F{1, 0, 0, 1}, 1.0f, 0),
                     {uint8_t(128 + background.r / 2), uint8_t(background.g / 2),
                      uint8_t(background.b / 2), 255}));
    EXPECT_TRUE(near(tinted({0, 0, 0, 0}, Color4F{1, 0, 0, 1}, 1.0f, 40), background));
}

}  // namespace
}  // namespace lark
