/*
 * Loads small fixture sheets through the shared frame cache and follows what the frames, the
 * sprites built from them and the texture cache hold. The tests cover the geometry of trimmed and
 * turned frames, names defined by two sheets, dropping unused frames and pictures, missing assets,
 * and frame animation. Several depend on reference counts, so they clear the autorelease pool
 * first to leave only the owners they mean to test. The caches and the list of missing assets
 * outlive a test, so the fixture empties what would leak into the next.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MissingAssets.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"

namespace {

using namespace lark;

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // Sheet names in the tests are relative to this root.
        FileUtils::getInstance()->setAssetsRoot(MEADOW_TEST_FIXTURES);
        // The test of missing files compares the whole list, so a name left by an earlier test
        // would make it fail.
        MissingAssets::getInstance().clear();
    }
    void TearDown() override {
        cache->removeSpriteFrames();
        Director::getInstance()->reset();
    }
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, AtlasFramesCarryRectOffsetSizeAndRotation) {
    cache->addSpriteFramesWithFile("atlas/mini.plist");
    SpriteFrame* block = cache->getSpriteFrameByName("mini_block.png");
    SpriteFrame* turned = cache->getSpriteFrameByName("mini_turned.png");
    ASSERT_TRUE(block && turned);
    ASSERT_TRUE(block->getTexture());
    EXPECT_EQ(block->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(block->getRect(), Rect(2, 1, 20, 30));
    EXPECT_EQ(block->getOffset(), Vec2(1, -2));
    EXPECT_EQ(block->getOriginalSize(), Size(24, 34));
    EXPECT_FALSE(block->isRotated());
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getTexture(), block->getTexture());

    // The trimmed picture sits inside its original size, moved by the offset.
    Sprite* sprite = Sprite::createWithSpriteFrameName("mini_block.png");
    // The size is that of the picture before trimming, so trimming does not change how a sprite is
    // laid out.
    EXPECT_EQ(sprite->getContentSize(), Size(24, 34));
    Quad quad = sprite->getQuad();
    // Centring 20 x 30 in 24 x 34 leaves a margin of 2 on each side; the offset (1, -2) then moves
    // the corner from (2, 2) to (3, 0).
    EXPECT_EQ(quad.bl.position, Vec2(3, 0));
    EXPECT_EQ(quad.tr.position, Vec2(23, 30));
    EXPECT_FLOAT_EQ(quad.tl.texCoord.x, 2.0f / 64);
    // Texture y counts down from the top of the 32 pixel high picture, so the top left corner
    // takes the rect's own y of 1.
    EXPECT_FLOAT_EQ(quad.tl.texCoord.y, 1.0f / 32);

    // Stored a quarter turn clockwise: its 18 x 12 picture takes 12 x 18 texture pixels, and
    // the picture's top-left corner is the stored block's top-right.
    Quad rotated = Sprite::createWithSpriteFrameName("mini_turned.png")->getQuad();
    EXPECT_EQ(rotated.tr.position, Vec2(18, 12));
    // The stored block covers x 40 to 52 and y 4 to 22. The picture's top left reads from (52, 4)
    // and its bottom right from (40, 22), while the positions stay upright at 18 x 12.
    EXPECT_FLOAT_EQ(rotated.tl.texCoord.x, 52.0f / 64);
    EXPECT_FLOAT_EQ(rotated.tl.texCoord.y, 4.0f / 32);
    EXPECT_FLOAT_EQ(rotated.br.texCoord.x, 40.0f / 64);
    EXPECT_FLOAT_EQ(rotated.br.texCoord.y, 22.0f / 32);

    cache->removeSpriteFramesFromFile("atlas/mini.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("mini_block.png"), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(2, 1, 20, 30)) << "the sprite keeps it";
}

// A page's sheet carries copies of common frames; closing the page must not take the common
// sheet's copy with it, whichever of the two was loaded first.
TEST_F(SpriteFrameCacheTest, ANameTwoSheetsDefineStaysUntilBothAreRemoved) {
    // Both copies have the same size and differ only in position, so the rect tells which sheet a
    // frame came from.
    const Rect commonRect(2, 1, 20, 30), pageRect(30, 2, 20, 30);
    struct Case {
        const char* firstLoaded;
        const char* removed;
        const char* kept;
        Rect keptRect;
    } cases[] = {
        {"atlas/mini.plist", "atlas/mini_page.plist", "atlas/mini.plist", commonRect},
        {"atlas/mini.plist", "atlas/mini.plist", "atlas/mini_page.plist", pageRect},
        {"atlas/mini_page.plist", "atlas/mini_page.plist", "atlas/mini.plist", commonRect},
        {"atlas/mini_page.plist", "atlas/mini.plist", "atlas/mini_page.plist", pageRect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstLoaded) + " first, " + c.removed + " removed");
        // The cache is shared by the rounds too; sheets still loaded from the last one would spoil
        // the load order.
        cache->removeSpriteFrames();
        // Compared as std::string because == on two const char pointers would compare addresses,
        // not text.
        const char* second = std::string(c.firstLoaded) == "atlas/mini.plist"
                                 ? "atlas/mini_page.plist"
                                 : "atlas/mini.plist";
        cache->addSpriteFramesWithFile(c.firstLoaded);
        cache->addSpriteFramesWithFile(second);
        ASSERT_TRUE(cache->getSpriteFrameByName("mini_block.png"));
        // The list follows the order of loading, first sheet first.
        EXPECT_EQ(cache->getAtlasesHoldingFrame("mini_block.png"),
                  (std::vector<std::string>{c.firstLoaded, second}));
        // The copy of the sheet loaded last is the one handed out.
        EXPECT_EQ(cache->getSpriteFrameByName("mini_block.png")->getRect(),
                  std::string(second) == "atlas/mini.plist" ? commonRect : pageRect);

        cache->removeSpriteFramesFromFile(c.removed);
        SpriteFrame* left = cache->getSpriteFrameByName("mini_block.png");
        ASSERT_TRUE(left) << "the name another loaded sheet defines is kept";
        // When the sheet loaded last is the one removed, the name must fall back to the earlier
        // sheet's copy, which the cache has to have kept.
        EXPECT_EQ(left->getRect(), c.keptRect);
        EXPECT_EQ(cache->getAtlasesHoldingFrame("mini_block.png"),
                  (std::vector<std::string>{c.kept}));
        EXPECT_EQ(cache->getSpriteFrameByName("mini_page_only.png") != nullptr,
                  std::string(c.kept) == "atlas/mini_page.plist")
            << "a name only the removed sheet defined goes with it";
        // Reads as "if mini.plist was kept, the frame must be there"; when the page sheet was
        // kept, the check passes either way.
        EXPECT_TRUE(cache->getSpriteFrameByName("mini_turned.png") != nullptr ||
                    std::string(c.kept) != "atlas/mini.plist");

        cache->removeSpriteFramesFromFile(c.kept);
        EXPECT_EQ(cache->getSpriteFrameByName("mini_block.png"), nullptr);
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(c.kept));
    }
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoOnlyWhenNoSheetsCopyIsInUse) {
    cache->addSpriteFramesWithFile("atlas/mini.plist");
    cache->addSpriteFramesWithFile("atlas/mini_page.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("mini_block.png");
    // Without this the pool's clear below would free the sprite, and no frame would count as in
    // use.
    sprite->retain();
    AutoreleasePool::getInstance().clear();  // only the cache and the sprite hold frames now
    cache->removeUnusedSpriteFrames();
    // The sprite uses the copy from mini_page.plist, which was loaded last, and that is enough to
    // keep the name. No sprite uses mini_turned.png, so it goes.
    EXPECT_NE(cache->getSpriteFrameByName("mini_block.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("mini_turned.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("atlas/mini.plist"))
        << "a sheet that lost frames loads again when asked";
    sprite->release();
}

// Both fixture sheets cut their frames from mini.png.
TEST_F(SpriteFrameCacheTest, AnUnloadedSheetsPictureLeavesWithTheLastSheetAndSpriteUsingIt) {
    TextureCache* textures = TextureCache::getInstance();
    cache->addSpriteFramesWithFile("atlas/mini.plist");
    cache->addSpriteFramesWithFile("atlas/mini_page.plist");
    Texture2D* picture = cache->getSpriteFrameByName("mini_block.png")->getTexture();
    ASSERT_TRUE(picture);
    const std::string key = picture->getPath();
    picture->retain();  // watched: the count says who else holds it
    Sprite* sprite = Sprite::createWithSpriteFrameName("mini_turned.png");
    sprite->retain();
    // References still waiting in the pool would keep frames alive and upset the count checked
    // below.
    AutoreleasePool::getInstance().clear();

    cache->unloadSpriteFramesFromFile("atlas/mini.plist");
    EXPECT_EQ(textures->getTextureForKey(key), picture) << "the other sheet still draws from it";
    cache->unloadSpriteFramesFromFile("atlas/mini_page.plist");
    // Unloading the last sheet takes the picture out of the texture cache even though a sprite
    // still shows it. The sprite's frame holds its own reference, so the texture lives on.
    EXPECT_EQ(textures->getTextureForKey(key), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame()->getTexture(), picture) << "the sprite keeps showing it";
    sprite->release();
    // Releasing the sprite frees its frame, and with it the last reference besides the test's own
    // retain.
    EXPECT_EQ(picture->getReferenceCount(), 1u) << "nothing but this test holds it any more";

    cache->addSpriteFramesWithFile("atlas/mini.plist");
    Texture2D* again = textures->getTextureForKey(key);
    // The old picture is still held here, so its address cannot have been reused and differing
    // pointers do mean a new texture. For that reason it is released only afterwards.
    EXPECT_TRUE(again && again != picture) << "asked for again, it is read anew";
    picture->release();
    // The frames go first, because a texture they still hold does not count as unused.
    cache->removeSpriteFramesFromFile("atlas/mini.plist");
    textures->removeUnusedTextures();
}

TEST_F(SpriteFrameCacheTest, MissingSheetsPicturesAndFramesLeaveEmptyNodesAndAreListedOnce) {
    cache->addSpriteFramesWithFile("atlas/none.plist");
    cache->addSpriteFramesWithFile("atlas/no_picture.plist");
    // Frames of a sheet whose picture is missing still know their size.
    SpriteFrame* ghost = cache->getSpriteFrameByName("ghost.png");
    ASSERT_TRUE(ghost);
    // The sheet itself was read, so the frame exists and gives a size of 10 x 14; only its texture
    // is null.
    EXPECT_EQ(ghost->getTexture(), nullptr);
    Sprite* sized = Sprite::createWithSpriteFrameName("ghost.png");
    EXPECT_EQ(sized->getContentSize(), Size(10, 14));

    Sprite* a = Sprite::create("nowhere.png");
    Sprite* b = Sprite::create("nowhere.png");
    Sprite* c = Sprite::createWithSpriteFrameName("no_such_frame.png");
    // A missing picture or frame still gives a sprite, with no texture and zero size, so callers
    // get a node they can add to a scene.
    for (Sprite* s : {a, b, c}) {
        EXPECT_EQ(s->getTexture(), nullptr);
        EXPECT_EQ(s->getContentSize(), Size::ZERO);
    }
    NullRenderer renderer;
    Scene* scene = Scene::create();
    scene->addChild(a);
    scene->addChild(sized);
    scene->visit(renderer, AffineTransform::IDENTITY);
    // Both a sprite with no size and one with a size but no texture are visited, and neither may
    // issue a quad.
    EXPECT_EQ(renderer.quadCount, 0u);
    // Names stand in the order they were first missed. Two sprites asked for nowhere.png, yet it
    // appears once, and ghost.png is absent because its frame was found.
    EXPECT_EQ(MissingAssets::getInstance().getNames(),
              (std::vector<std::string>{"atlas/none.plist", "not_drawn_yet.png", "nowhere.png",
                                        "no_such_frame.png"}));
}

TEST_F(SpriteFrameCacheTest, AnimateShowsEachFrameForItsDelay) {
    cache->addSpriteFramesWithFile("atlas/mini.plist");
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    // Lets the scene enter before the action starts, so the steps counted below are those of the
    // animation alone.
    director->stepFrame();
    // Two frames of 0.1 s, played twice, last 0.4 s, which is 24 steps of 1/60 s with a change
    // every 6.
    Animation* animation =
        Animation::createWithSpriteFrames({cache->getSpriteFrameByName("mini_block.png"),
                                           cache->getSpriteFrameByName("mini_turned.png")},
                                          0.1f, 2);
    sprite->runAction(Animate::create(animation));
    std::vector<bool> turned;
    for (int i = 0; i < 24; ++i) {
        director->stepFrame();
        turned.push_back(sprite->getSpriteFrame()->isRotated());
    }
    // Frames 1-5 block, 6-11 turned, 12-17 block, 18-24 turned (it ends on the last frame).
    std::vector<bool> expected;
    for (int i = 1; i <= 24; ++i) {
        // The second loop's turned frame begins at step 18 and includes step 24, where the action
        // ends without wrapping round to the first frame.
        expected.push_back((i >= 6 && i < 12) || i >= 18);
    }
    EXPECT_EQ(turned, expected);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

}  // namespace
