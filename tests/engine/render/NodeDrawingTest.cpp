// What players see of the drawing nodes, read back from the offscreen surface at probe points.
#include <gtest/gtest.h>

#include "app/ZvGameUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "tests/engine/render/OffscreenSurface.h"

namespace lark {
namespace {

using testing::near;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
// Also what the surface reads as where nothing has been drawn, so probes compare with it to prove
// that a node left a spot alone.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

/// A picture filled by `colorAt(x, y)` (y from the top row), premultiplied like a loaded one.
template <typename F>
Texture2D* picture(int w, int h, F colorAt) {
    std::vector<uint8_t> pixels;
    // Rows go on the outside, so texel (x, y) starts at byte (y * w + x) * 4; in a picture 4 wide,
    // (1, 1) starts at byte 20.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = colorAt(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return Texture2D::createWithPixels(w, h, std::move(pixels));
}

/// Quadrants: red top left, green top right, blue bottom left, white bottom right.
Texture2D* quadrants() {
    return picture(4, 4, [](int x, int y) {
        return y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
    });
}

// Gives the tests the way from a node to pixels: show visits the node, which draws through the
// renderer, and pixelAt reads the result. Pictures count y downwards from the top row while the
// surface counts it upwards, so a picture's top left is probed at a low x and a high y.
class NodeDrawingTest : public testing::OffscreenSurface {
  protected:
    // With the identity as parent transform, a node's own position and scale are directly in
    // surface points.
    void show(Node* node) { node->visit(renderer(), AffineTransform::IDENTITY); }

    /// A sprite of `texture` stretched over the whole surface.
    static Sprite* fullScreen(Texture2D* texture) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // A picture 4 texels wide on a surface 100 wide is scaled by 25; each axis has its own
        // factor, so pictures that are not square fill the surface too.
        sprite->setScale(float(kSize) / float(texture->getPixelsWide()),
                         float(kSize) / float(texture->getPixelsHigh()));
        // Placing the sprite at the centre fills the surface because its anchor is left at the
        // default, the middle.
        sprite->setPosition(kSize / 2.0f, kSize / 2.0f);
        return sprite;
    }
};

TEST_F(NodeDrawingTest, SpriteShowsItsPictureUprightAndFlipsItOnEitherAxis) {
    struct Case {
        bool flipX, flipY;
        Color4B topLeft, bottomRight;
    };
    // Two opposite corners are enough, as each pair of flips gives a different pair of colours.
    // Flipped in x only, the top left shows what was top right, green, and the bottom right shows
    // what was bottom left, blue.
    const Case cases[] = {
        {false, false, kRed, kWhite},
        {true, false, kGreen, kBlue},
        {false, true, kBlue, kGreen},
        {true, true, kWhite, kRed},
    };
    for (const Case& c : cases) {
        // Begins each case on a new frame, so that no probe reads the sprite of the case before.
        backend_->beginFrame();
        Sprite* sprite = fullScreen(quadrants());
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        show(sprite);
        EXPECT_TRUE(near(pixelAt(25, 75), c.topLeft)) << c.flipX << c.flipY;
        EXPECT_TRUE(near(pixelAt(75, 25), c.bottomRight)) << c.flipX << c.flipY;
    }
}

TEST_F(NodeDrawingTest, SpriteColourTintsAndOpacityFadesOverWhatIsBelow) {
    LayerColor* back = LayerColor::create(Color4B{0, 0, 255, 255}, kSize, kSize);
    Sprite* sprite = fullScreen(quadrants());
    sprite->setColor(Color3B{255, 128, 0});
    // 128 of 255 is about half, so the tint (255, 128, 0) adds (128, 64, 0) and the blue below
    // keeps 127 of its 255.
    sprite->setOpacity(128);
    // The layer has to be drawn first, for the sprite to blend over it.
    show(back);
    show(sprite);
    // White picture tinted orange, half over blue.
    EXPECT_TRUE(near(pixelAt(75, 25), {128, 64, 127, 255}));
    // Red picture: the tint's red stays, half over blue.
    EXPECT_TRUE(near(pixelAt(25, 75), {128, 0, 127, 255}));
}

TEST_F(NodeDrawingTest, NineSliceCornersKeepTheirSizeWhileTheMiddleStretches) {
    // A 30 x 30 panel: a red rim 10 wide with a green top-left corner, a blue centre.
    Texture2D* panel = picture(30, 30, [](int x, int y) {
        if (x < 10 && y < 10) {
            return kGreen;
        }
        return (x >= 10 && x < 20 && y >= 10 && y < 20) ? kBlue : kRed;
    });
    // Registered under a key so that Scale9Sprite can be created by name without a file on disk;
    // the key is removed again at the end because the cache is shared with other tests.
    TextureCache::getInstance()->addTexture(panel, "test_panel.png");
    Scale9Sprite* box = Scale9Sprite::create("test_panel.png", Rect(10, 10, 10, 10));
    // Leaves the corners at 10 points and stretches the middle from 10 to 80 in both directions.
    box->setContentSize(Size(100, 100));
    box->setAnchorPoint(Vec2::ZERO);
    show(box);
    // Probes keep a few points from the slice seams, where filtering blends neighbours.
    EXPECT_TRUE(near(pixelAt(5, 95), kGreen)) << "the top-left corner stays at the top left";
    EXPECT_TRUE(near(pixelAt(8, 91), kGreen));
    // Sixteen points in from the left and from the top, so past the 10-point corner. If the whole
    // panel were scaled by 100 / 30, the corner would reach to about 33 and this probe would be
    // green.
    EXPECT_TRUE(near(pixelAt(16, 84), kBlue)) << "a stretched corner would reach here";
    EXPECT_TRUE(near(pixelAt(5, 50), kRed)) << "the left edge stretches only in height";
    // Level with the left edge's probe but beyond its 10 points: an edge stretched in width as
    // well would still be red here.
    EXPECT_TRUE(near(pixelAt(16, 50), kBlue));
    EXPECT_TRUE(near(pixelAt(50, 50), kBlue));
    EXPECT_TRUE(near(pixelAt(95, 5), kRed));
    EXPECT_TRUE(near(pixelAt(84, 16), kBlue));
    TextureCache::getInstance()->removeTextureForKey("test_panel.png");
}

TEST_F(NodeDrawingTest, NineSliceSmallerThanItsCornersShrinksThemEvenly) {
    Texture2D* panel = picture(30, 30, [](int x, int y) {
        return (x >= 10 && x < 20 && y >= 10 && y < 20) ? kBlue : kRed;
    });
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(panel, Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
    // The two 10-point corners on each axis need 20 points and get 10, so each is halved to 5 and
    // nothing is left for the blue centre.
    box->setContentSize(Size(10, 10));
    box->setAnchorPoint(Vec2::ZERO);
    // Only enlarges the finished box for probing: the slices are still fitted to a content size of
    // 10, and the probes at 20 and 80 fall at 2 and 8 inside it.
    box->setScale(10.0f);
    show(box);
    // Two 5-point corners meet in the middle: no centre, no corner drawn over another.
    EXPECT_TRUE(near(pixelAt(20, 20), kRed));
    EXPECT_TRUE(near(pixelAt(80, 80), kRed));
}

// Checks the box against a plain sprite of the same frame instead of fixed colours, so whatever
// way the sprite turns the frame, the box must match it.
TEST_F(NodeDrawingTest, NineSliceOfAFrameStoredTurnedInItsSheetLooksLikeTheSprite) {
    // An 8 x 4 sheet holding one 4 x 8 frame turned a quarter: four colour bands along x.
    const Color4B bands[] = {kRed, kGreen, kBlue, kWhite};
    // Each band is 2 texels wide in the sheet; once the frame is turned upright, the bands lie
    // across its height instead.
    Texture2D* sheet = picture(8, 4, [&](int x, int) { return bands[x / 2]; });
    // The rectangle gives the upright size, 4 x 8, although the frame takes up 8 x 4 texels in the
    // sheet; the true marks it as turned.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(sheet, Rect(0, 0, 4, 8), true, Vec2(), Size(4, 8));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    // Borders of 1 around a 2 x 6 middle. The content size is left alone, so no slice is stretched
    // and the box should look exactly like the sprite.
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(frame, Rect(1, 1, 2, 6));
    for (Node* node : {static_cast<Node*>(sprite), static_cast<Node*>(box)}) {
        node->setAnchorPoint(Vec2::ZERO);
        node->setScale(10.0f);
    }
    std::vector<Color4B> seen[2];
    for (int pass = 0; pass < 2; ++pass) {
        // Both nodes cover the same 40 x 80 points. Without a new frame, a box that drew nothing
        // would read back the sprite's pixels and pass.
        backend_->beginFrame();
        show(pass == 0 ? static_cast<Node*>(sprite) : static_cast<Node*>(box));
        // At scale 10 each band is 20 points high, so these heights fall in the lowest, the second
        // and the topmost band.
        for (float y : {5.0f, 35.0f, 75.0f}) {
            for (float x : {5.0f, 35.0f}) {
                seen[pass].push_back(pixelAt(x, y));
            }
        }
    }
    for (size_t i = 0; i < seen[0].size(); ++i) {
        EXPECT_TRUE(near(seen[1][i], seen[0][i])) << "probe " << i;
    }
    // Guards the comparison itself: if all probes saw one colour, a wrongly turned box would match
    // as well. Entries 0 and 4 are the probes at (5, 5) and (5, 75).
    EXPECT_FALSE(near(seen[0][0], seen[0][4])) << "the probes see different bands";
}

TEST_F(NodeDrawingTest, ClippingNodeHidesWhatLiesOutsideItsStencilAndNests) {
    DrawNode* outerStencil = DrawNode::create();
    const Vec2 outer[] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};
    outerStencil->drawSolidPoly(outer, 4, Color4F{1, 1, 1, 1});
    ClippingNode* clip = ClippingNode::create(outerStencil);
    // The layers fill the whole surface, so the stencils alone bound what is seen.
    clip->addChild(LayerColor::create(Color4B{255, 255, 0, 255}, kSize, kSize));

    DrawNode* innerStencil = DrawNode::create();
    innerStencil->drawSolidRect(Vec2(40, 0), Vec2(100, 100), Color4F{1, 1, 1, 1});
    ClippingNode* inner = ClippingNode::create(innerStencil);
    inner->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, kSize, kSize));
    // The higher order puts the inner node above the yellow layer, so red covers yellow where the
    // stencils overlap, x 40 to 60 and y 10 to 60.
    clip->addChild(inner, 1);
    show(clip);

    EXPECT_TRUE(near(pixelAt(20, 20), {255, 255, 0, 255})) << "inside the outer stencil";
    EXPECT_TRUE(near(pixelAt(50, 50), kRed)) << "inside both stencils";
    // The inner clip must narrow the outer one, not replace it, or this spot would be red.
    EXPECT_TRUE(near(pixelAt(80, 50), kBlack)) << "inside the inner stencil only";
    EXPECT_TRUE(near(pixelAt(5, 80), kBlack)) << "outside both";
}

TEST_F(NodeDrawingTest, ClippingNodeStencilFollowsTheNodesTransform) {
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(20, 20), Color4F{1, 1, 1, 1});
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(50, 50);
    LayerColor* fill = LayerColor::create(Color4B{0, 255, 0, 255}, kSize, kSize);
    // Cancels the clipping node's own offset, so the fill still covers the whole surface and only
    // the stencil, moved to 50 to 70, limits it.
    fill->setPosition(-50, -50);
    clip->addChild(fill);
    show(clip);
    // A stencil that ignored the node's position would stay at 0 to 20 and leave this probe black.
    EXPECT_TRUE(near(pixelAt(60, 60), kGreen));
    EXPECT_TRUE(near(pixelAt(40, 40), kBlack));
}

TEST_F(NodeDrawingTest, RadialProgressTimerAtHalfShowsTheRightHalf) {
    Texture2D* white = picture(4, 4, [](int, int) { return kWhite; });
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(white));
    timer->setType(ProgressTimer::Type::RADIAL);
    // Enlarges the 4-texel picture to 100 points, so that quarters of the sweep match quarters of
    // the surface.
    timer->setScale(25.0f);
    timer->setPosition(50, 50);
    timer->setPercentage(50);
    show(timer);
    EXPECT_TRUE(near(pixelAt(75, 80), kWhite));
    EXPECT_TRUE(near(pixelAt(75, 20), kWhite));
    EXPECT_TRUE(near(pixelAt(25, 80), kBlack));
    EXPECT_TRUE(near(pixelAt(25, 20), kBlack));

    // The quarter covers less than the half did, so without a new frame the lower right would
    // still be white from the first drawing.
    backend_->beginFrame();
    timer->setPercentage(25);
    show(timer);
    EXPECT_TRUE(near(pixelAt(75, 80), kWhite)) << "a quarter: the upper right only";
    EXPECT_TRUE(near(pixelAt(75, 20), kBlack));
}

// Checks the geometry without drawing. Points are fractions of the picture with y up: the midpoint
// first, then the start of the sweep on the border, the corners it passes, and its end.
TEST_F(NodeDrawingTest, RadialOutlineAroundAnOffCentreMidpoint) {
    Texture2D* white = picture(4, 4, [](int, int) { return kWhite; });
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(white));
    timer->setMidpoint(Vec2(0.25f, 0.5f));
    timer->setPercentage(50);
    // From straight up around to straight down: the part right of the midpoint.
    const std::vector<Vec2> expected = {{0.25f, 0.5f}, {0.25f, 1}, {1, 1}, {1, 0}, {0.25f, 0}};
    const auto outline = timer->visibleOutline();
    // Stops the test on a different count, since the loop below indexes outline by the length of
    // expected.
    ASSERT_EQ(outline.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-4f) << i;
    }
    timer->setReverseDirection(true);
    // Entry 2 is the first corner the sweep meets: (1, 1) when clockwise, and the top left one,
    // with x = 0, when reversed.
    EXPECT_NEAR(timer->visibleOutline()[2].x, 0.0f, 1e-4f) << "counter-clockwise: to the left";
}

TEST_F(NodeDrawingTest, BarProgressGrowsFromItsMidpointAlongItsChangeRate) {
    Texture2D* white = picture(4, 4, [](int, int) { return kWhite; });
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(white));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    // Only x follows the percentage: 30 percent of 100 points from the left edge covers 0 to 30,
    // which puts the probes at 25 and 35 on either side of its end.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(30);
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setScale(25.0f);
    show(bar);
    EXPECT_TRUE(near(pixelAt(25, 90), kWhite)) << "full height: the y axis does not change";
    EXPECT_TRUE(near(pixelAt(35, 50), kBlack));

    backend_->beginFrame();
    // With the midpoint on the right edge, the same 30 percent covers 70 to 100, between the
    // probes at 65 and 75.
    bar->setMidpoint(Vec2(1, 0));
    show(bar);
    EXPECT_TRUE(near(pixelAt(75, 50), kWhite)) << "grows from the right";
    EXPECT_TRUE(near(pixelAt(65, 50), kBlack));
}

TEST_F(NodeDrawingTest, ColorSpriteIsWhiteWhereTheSpriteIsOpaque) {
    // Put in the shared cache under this key before getColorSprite runs, and removed at the end of
    // the test.
    TextureCache::getInstance()->addTexture(picture(100, 100, [](int, int) { return kWhite; }),
                                            "tx_blank_100.png");
    // Opaque dark red in the upper left quadrant, transparent elsewhere.
    Sprite* sprite = Sprite::createWithTexture(picture(8, 8, [](int x, int y) {
        // A dark colour on purpose: a silhouette that merely copied or tinted the sprite would not
        // come out white.
        return x < 4 && y < 4 ? Color4B{90, 0, 0, 255} : kClear;
    }));
    Sprite* silhouette = ZvGameUtils::getColorSprite(sprite);
    ASSERT_NE(silhouette, nullptr);
    EXPECT_EQ(silhouette->getContentSize(), Size(8, 8));
    // The call changes the sprite it is given, which comes back with additive blending and placed
    // at (4, 4), the middle of its 8 x 8 size. A caller that goes on using the sprite has to
    // expect both.
    EXPECT_EQ(sprite->getBlendFunc(), (BlendFunc{BlendFactor::One, BlendFactor::One}));
    EXPECT_EQ(sprite->getPosition(), Vec2(4, 4));

    backend_->beginFrame();
    LayerColor* back = LayerColor::create(Color4B{0, 0, 255, 255}, kSize, kSize);
    show(back);
    // Scales 8 points to 100, so the opaque quadrant covers x 0 to 50 and y 50 to 100, with the
    // probe at (25, 75) in its middle.
    silhouette->setScale(12.5f);
    silhouette->setPosition(50, 50);
    show(silhouette);
    EXPECT_TRUE(near(pixelAt(25, 75), kWhite));
    // Blue shows that the silhouette is truly transparent here; a black or white background in it
    // would hide the layer.
    EXPECT_TRUE(near(pixelAt(75, 75), kBlue)) << "transparent where the sprite was";
    EXPECT_TRUE(near(pixelAt(25, 25), kBlue));
    TextureCache::getInstance()->removeTextureForKey("tx_blank_100.png");
}

}  // namespace
}  // namespace lark
