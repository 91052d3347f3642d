/*
 * Checks what sprites, scenes and colour layers hand to the renderer. Nodes are built into a tree,
 * the tree is visited once with the identity transform, and the recorded quads or triangle count
 * are compared with hand-worked numbers. Flips and texture rectangles are read straight from the
 * sprite's own quad, without drawing. The Director is shared by the whole process, so the fixture
 * resets it on both sides of each test; otherwise a design size set in one would reach the next.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

using namespace lark;

// Keeps the quads it is asked to draw.
class KeepingRenderer : public NullRenderer {
  public:
    void drawQuads(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                   const Quad* quads, size_t count) override {
        // The base still gets the call, and the quads are copied by value so that a test can read
        // them after the visit.
        NullRenderer::drawQuads(texture, blend, program, quads, count);
        kept.insert(kept.end(), quads, quads + count);
    }
    std::vector<Quad> kept;
};

Texture2D* plainTexture(int w, int h) {
    // Four bytes per pixel, all 255, make opaque white: a 4 x 4 picture takes 64 bytes.
    return Texture2D::createWithPixels(w, h, std::vector<uint8_t>(size_t(w * h * 4), 255));
}

class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(SpriteTest, DrawsInTreeOrderSkippingHiddenBranchesWithPremultipliedColour) {
    Scene* scene = Scene::create();
    Sprite* back = Sprite::createWithTexture(plainTexture(4, 4));
    Sprite* front = Sprite::createWithTexture(plainTexture(8, 2));
    Sprite* hiddenParent = Sprite::createWithTexture(plainTexture(2, 2));
    // This child is itself visible, so a count of two quads proves that hiding a parent drops its
    // whole branch.
    hiddenParent->addChild(Sprite::createWithTexture(plainTexture(2, 2)));
    hiddenParent->setVisible(false);
    // Added out of order on purpose: the z values, not the order of adding, must put back before
    // front.
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    scene->addChild(hiddenParent, 3);
    front->setPosition(100, 50);
    front->setOpacity(128);
    front->setColor(Color3B{255, 0, 0});

    KeepingRenderer renderer;
    scene->visit(renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.kept.size(), 2u);
    // The front sprite comes second, centred on its position.
    const Quad& q = renderer.kept[1];
    EXPECT_EQ(q.bl.position, Vec2(96, 49));
    EXPECT_EQ(q.tr.position, Vec2(104, 51));
    // Premultiplied: red is 255 * 128 / 255 = 128, and alpha stays 128.
    EXPECT_EQ(q.bl.color, (Color4B{128, 0, 0, 128}));
}

TEST_F(SpriteTest, FlipsSwapTextureCornersNotGeometry) {
    Sprite* sprite = Sprite::createWithTexture(plainTexture(10, 20));
    Quad plain = sprite->getQuad();
    sprite->setFlippedX(true);
    Quad flippedX = sprite->getQuad();
    EXPECT_EQ(flippedX.bl.position, plain.bl.position);
    EXPECT_EQ(flippedX.bl.texCoord, plain.br.texCoord);
    EXPECT_EQ(flippedX.tl.texCoord, plain.tr.texCoord);
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    Quad flippedY = sprite->getQuad();
    EXPECT_EQ(flippedY.bl.texCoord, plain.tl.texCoord);
    EXPECT_EQ(flippedY.br.texCoord, plain.tr.texCoord);
}

TEST_F(SpriteTest, TextureRectShowsPartOfThePicture) {
    // In a 64 x 32 picture the rectangle runs from 16/64 to 48/64 across and from 8/32 to 24/32
    // down. The top corner has the smaller v, so the rectangle is measured from the top.
    Sprite* sprite = Sprite::createWithTexture(plainTexture(64, 32), Rect(16, 8, 32, 16));
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    Quad q = sprite->getQuad();
    EXPECT_EQ(q.tl.texCoord, Vec2(0.25f, 0.25f));
    EXPECT_EQ(q.br.texCoord, Vec2(0.75f, 0.75f));
}

TEST_F(SpriteTest, LayerColourFillsItsSizeAndScenesTakeTheDesignSize) {
    // Set before the scene and the layer are created, as both take their size from it without
    // being given one.
    Director::getInstance()->setDesignResolutionSize(640, 960);
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Size(640, 960));
    LayerColor* dim = LayerColor::create(Color4B{0, 0, 0, 160});
    EXPECT_EQ(dim->getContentSize(), Size(640, 960));
    EXPECT_EQ(dim->getOpacity(), 160);
    scene->addChild(dim);
    NullRenderer renderer;
    scene->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(renderer.triangleCount, 2u);
}

}  // namespace
