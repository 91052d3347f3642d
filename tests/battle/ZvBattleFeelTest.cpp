// Shakes and freeze frames move only the picture, never the field (the end-to-end battle tests
// compare whole runs with the motion on and off); when the player hears a battle; the effects'
// pictures asked for with the battle, not at the first hit; a dropped item reaching the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BattleTestWorld.h"
#include "battle/ZvBattleEffects.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleTally.h"
#include "battle/ZvFieldLayer.h"
#include "battle/ZvHitResolver.h"
#include "battle/ZvPlayScene.h"
#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
#include "engine/particle/ParticleDefinition.h"
#include "engine/particle/ParticleEmitter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "platform/ZvSound.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"
#include "tests/support/RunningScene.h"

namespace {

using namespace lark;

// The first quad drawn and its texture.
class FirstQuad : public NullRenderer {
  public:
    // Keeps the first non-empty call of a pass and ignores the rest. A held frame is drawn as one
    // still picture, so the first texture tells whether the layer showed that or its live
    // children.
    void drawQuads(const Texture2D* texture, BlendFunc, ProgramState*, const Quad* quads,
                   size_t count) override {
        if (!seen && count > 0) {
            seen = true;
            first = quads[0];
            firstTexture = texture;
        }
    }
    bool seen = false;
    Quad first;
    const Texture2D* firstTexture = nullptr;
};

// A layer whose field holds a single sprite. With nothing else to draw, the first quad is the
// sprite's when the field is drawn live, and its position and texture reveal what the layer did to
// the picture.
class ZvFieldLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Scene* scene = startEmptyScene();
        layer_ = ZvFieldLayer::create();
        scene->addChild(layer_);
        // Four by four pixels of four bytes each, 64 bytes in all, opaque white.
        texture_ = Texture2D::createWithPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
        sprite_ = Sprite::createWithTexture(texture_);
        sprite_->setPosition(200, 300);
        layer_->getField()->addChild(sprite_);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Draws the layer by itself without stepping the director, so a test may look at the same
    // frame more than once. Each call uses a new renderer, as FirstQuad remembers the first quad
    // it ever saw.
    FirstQuad draw() {
        FirstQuad renderer;
        layer_->visit(renderer, AffineTransform::IDENTITY);
        return renderer;
    }

    ZvFieldLayer* layer_ = nullptr;
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
};

TEST_F(ZvFieldLayerTest, AShakeMovesThePictureButNeverTheField) {
    // Both positions are taken before the shake: the drawn one has to move away from its value and
    // come back, the one in the world must not change at all.
    const Vec2 still = draw().first.bl.position;
    const Vec2 world = sprite_->convertToWorldSpace(Vec2::ZERO);
    // 0.25 s is 15 frames: the ten steps of the first loop fall within the shake, and the ten of
    // the second carry it past its end.
    layer_->shake(8.0f, 0.25f);
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Director::getInstance()->stepFrame();
        // The greatest offset is kept because a shaking picture may pass close to its resting
        // place in any single frame.
        moved = std::max(moved, draw().first.bl.position.distance(still));
        EXPECT_EQ(sprite_->convertToWorldSpace(Vec2::ZERO), world) << "the field moved";
        EXPECT_EQ(layer_->getPosition(), Vec2::ZERO);
    }
    EXPECT_GT(moved, 1.0f) << "the picture should shake";
    EXPECT_LT(moved, 20.0f) << "a shake of 8 points";
    for (int i = 0; i < 10; ++i) {
        Director::getInstance()->stepFrame();
    }
    EXPECT_FALSE(layer_->isShaking());
    // Compared exactly: an offset left over, however small, would add up over many shakes.
    EXPECT_EQ(draw().first.bl.position, still) << "the shake ends where it began";
}

TEST_F(ZvFieldLayerTest, AHeldFrameShowsTheStillPictureForThatManyFramesWhileTheFieldGoesOn) {
    layer_->holdFrame(4);
    std::vector<bool> held;
    for (int i = 0; i < 7; ++i) {
        const FirstQuad frame = draw();  // the frame is drawn, then the next one runs
        // Any texture other than the sprite's own means that the still picture was drawn.
        held.push_back(frame.firstTexture != texture_);
        // The sprite is moved by the test in each of the seven rounds, held or not: 200 + 7 * 5 =
        // 235, the position checked below.
        sprite_->setPosition(sprite_->getPosition() + Vec2(5, 0));
        Director::getInstance()->stepFrame();
    }
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, true, false, false, false}));
    EXPECT_EQ(sprite_->getPosition(), Vec2(235, 300)) << "the field itself never stopped";
    layer_->holdFrame(3);
    layer_->shake(5.0f, 1.0f);
    // Ends both at once, with no frame run in between; the checks below follow directly.
    layer_->stopMotion();
    EXPECT_EQ(layer_->getHeldFrames(), 0);
    EXPECT_FALSE(layer_->isShaking());
    EXPECT_EQ(draw().firstTexture, texture_);
}

TEST_F(ZvFieldLayerTest, AHeldFrameIsAsSharpAsTheScreenItIsShownOn) {
    auto* device = dynamic_cast<HeadlessBackend*>(Director::getInstance()->getBackend());
    ASSERT_NE(device, nullptr);
    const Size design = Director::getInstance()->getWinSize();
    // A screen denser than the design space, a coarser one and an equal one. The layer is used
    // again for each, so the still picture's size has to follow the screen when it changes.
    const struct { float pixelsPerPoint; } screens[] = {{2.0f}, {0.75f}, {1.0f}};
    for (const auto& screen : screens) {
        device->setFrameSize(
            Size(design.width * screen.pixelsPerPoint, design.height * screen.pixelsPerPoint));
        // Held after the resize, so the picture is taken for the new screen size.
        layer_->holdFrame(1);
        const FirstQuad held = draw();
        ASSERT_TRUE(held.seen);
        ASSERT_NE(held.firstTexture, texture_) << "the still picture is drawn";
        EXPECT_NEAR(held.firstTexture->getPixelsWide(), design.width * screen.pixelsPerPoint, 1.0)
            << "one texel for each pixel of a screen of " << screen.pixelsPerPoint
            << " pixels a point";
        // ... and it still covers the field's window exactly.
        EXPECT_NEAR(held.first.bl.position.x, 0.0f, 0.01f);
        EXPECT_NEAR(held.first.tr.position.x, design.width, 1.0f);
        EXPECT_NEAR(held.first.tr.position.y, design.height, 1.0f);
        // One step uses up the single held frame, which also leaves the layer live for the next
        // screen.
        Director::getInstance()->stepFrame();
        EXPECT_EQ(draw().firstTexture, texture_) << "live again";
    }
}

// The strong shake lasts 30 frames and the weak one 3. Seven frames after the start, six of them
// after the weak shake began, the weak one alone would be over, so a layer still shaking has kept
// the strong one.
TEST_F(ZvFieldLayerTest, AWeakerShakeDoesNotCutAStrongerOneShort) {
    layer_->shake(10.0f, 0.5f);
    Director::getInstance()->stepFrame();
    layer_->shake(2.0f, 0.05f);
    for (int i = 0; i < 6; ++i) {
        Director::getInstance()->stepFrame();
    }
    EXPECT_TRUE(layer_->isShaking());
}

// ---- the player hurt ---------------------------------------------------------------------

class BattleSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Records the file of each effect the game asks for. The listener holds this fixture's
        // address while the sound object is a singleton, so TearDown has to take it out again.
        ZvSound::getInstance()->setEffectListener(
            [this](const std::string& file) { heard.push_back(file); });
    }
    void TearDown() override { ZvSound::getInstance()->setEffectListener(nullptr); }

    long timesHeard(const std::string& file) const {
        return std::count(heard.begin(), heard.end(), file);
    }
    /// Stage 0 with the sound on, once its one raider walks the field; null when none does.
    ZvRoleObj* firstRaider() {
        ZvPlayScene* scene = world.startStage(0);
        ZvGameDatas::getInstance()->setIsSound(true);
        world.runSeconds(1.5f);
        EXPECT_EQ(scene->getRoles().size(), 1u);
        return scene->getRoles().empty() ? nullptr : scene->getRoles().front();
    }
    /// A blow that ends `raider`'s life; what was heard before is forgotten.
    void knockDown(ZvRoleObj* raider) {
        ZvDamageInfo blow{};
        blow.damage = 1000;
        world.scene()->roleGetDamage(raider, blow, Vec2(0, 50), 0);
        heard.clear();
    }

    BattleTestWorld world;
    std::vector<std::string> heard;
};

TEST_F(BattleSoundsTest, EveryBlowThatReachesThePlayerIsHeard) {
    ZvPlayScene* scene = world.startStage(0);
    ZvGameDatas::getInstance()->setIsSound(true);
    ZvRoleObj* raider = world.addRole(1, Vec2(320, 300));
    // The resolver gets a field and a tally of its own, so the test can strike directly and read
    // the loss, without waiting for a raider to walk up to the wall.
    ZvBattleField field;
    ZvBattleTally tally;
    // High enough to see a loss from either blow without running out.
    tally.playerHp.setNum(10000);
    ZvHitResolver hits(field, tally);
    hits.attach(scene, 640.0f);
    const struct {
        const char* blow;
        std::function<void()> strike;
    } cases[] = {
        {"a club's blow", [&] { hits.roleAttack(raider); }},
        {"a missile's arrival", [&] { hits.roleBulletHitted(raider); }},
    };
    for (const auto& c : cases) {
        // Forgets the previous case's sounds, so that the count of one belongs to this strike.
        heard.clear();
        const int before = tally.playerHp.getNum();
        c.strike();
        EXPECT_LT(tally.playerHp.getNum(), before) << c.blow << " should hurt";
        EXPECT_EQ(timesHeard("sounds/se_hitbody1.wav"), 1) << c.blow << " should be heard once";
    }
}

TEST_F(BattleSoundsTest, ARaiderIsHeardAndCountedFallingWhenItsLifeRunsOutNotOnceItLiesStill) {
    ZvRoleObj* raider = firstRaider();
    ASSERT_NE(raider, nullptr);
    ZvPlayScene* scene = world.scene();
    raider->retain();  // it leaves the field in the end
    knockDown(raider);
    // -1 stands for not seen yet. The three frame numbers are each written once, on the first
    // frame that shows the event, and are compared after the loop.
    int fellAt = -1;
    int hitDownAt = -1;
    int heardAt = -1;
    // Stops once the raider has come to the dying state, or after 300 frames, five seconds, if it
    // never does.
    for (int frame = 0; frame < 300 && hitDownAt < 0; ++frame) {
        world.runFrames(1);
        if (fellAt < 0 && raider->getCurState() != ROLE_STATE_ACTIVE) {
            fellAt = frame;
        }
        // Relies on the order of the states in their enum: the dying state and those declared
        // after it count as down.
        if (raider->getCurState() >= ROLE_STATE_DYING) {
            hitDownAt = frame;
        }
        if (heardAt < 0 && timesHeard("sounds/se_roledown.wav") > 0) {
            heardAt = frame;
        }
    }
    EXPECT_EQ(scene->getScoreboard().getShownWaveLeft(), 0)
        << "the wave's progress counts the raider as it falls";
    EXPECT_EQ(scene->getRoles().size(), 1u) << "while its body is still on the field";
    // Released before the ASSERTs below, since a failing ASSERT returns at once and would leave
    // the raider retained.
    raider->release();
    ASSERT_GE(fellAt, 0);
    // The gap makes the next check meaningful: if falling and lying still came together, a sound
    // at the wrong moment would look right.
    ASSERT_GT(hitDownAt, fellAt + 10) << "the fixture's raider takes its time to fall";
    EXPECT_EQ(heardAt, fellAt);
    EXPECT_EQ(timesHeard("sounds/se_roledown.wav"), 1);
}

// ---- the effects' pictures ----------------------------------------------------------------

// The battle fixtures bring no effects: the game's own definitions and pictures are found too.
// The cache decodes ahead, as it does for a device that draws.
class ParticlePicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils* files = FileUtils::getInstance();
        // Kept so that TearDown can put them back: the search paths belong to a singleton that
        // outlives the test.
        searchPaths_ = files->getSearchPaths();
        files->addSearchPath(kAssets);
        // Definitions read before (as empty ones, where the fixtures have none) are read again.
        ZvGameShared::getInstance()->clearParticleRes();
        // A picture an earlier test left in the cache (made without decoding ahead, or already
        // handed to its device and its pixels let go) would be found as it is; a drawing run
        // decodes ahead from its first picture on. What still holds one keeps its own.
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setDecodesAhead(true);
    }
    void TearDown() override {
        TextureCache::getInstance()->setDecodesAhead(false);
        ZvGameShared::getInstance()->clearParticleRes();
        FileUtils::getInstance()->setSearchPaths(searchPaths_);
    }

    // Reads the name of the picture out of an effect's definition file. It uses EXPECT because
    // ASSERT cannot return from a function that has a result; after a failed parse the name may be
    // empty.
    static std::string pictureOf(const char* file) {
        ParticleDefinition definition;
        std::vector<std::string> faults;
        EXPECT_TRUE(ParticleDefinition::parse(FileUtils::getInstance()->getValueMapFromFile(file),
                                              definition, faults))
            << file;
        return definition.texture;
    }
    /// The particle pictures shipped that the texture cache holds now.
    static std::set<std::string> picturesInCache() {
        std::set<std::string> held;
        for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/particles")) {
            const std::string name = "particles/" + entry.path().filename().string();
            if (entry.path().extension() == ".png" &&
                TextureCache::getInstance()->getTextureForKey(name)) {
                held.insert(name);
            }
        }
        return held;
    }
    // Goes down the whole tree, the children of emitters included, because an effect may hang its
    // emitter at any depth.
    static void collectEmitters(Node* node, std::vector<ParticleEmitter*>& out) {
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(node)) {
            out.push_back(emitter);
        }
        for (Node* child : node->getChildren()) {
            collectEmitters(child, out);
        }
    }

    inline static const std::string kAssets = std::string(MEADOW_SOURCE_DIR) + "/assets";
    BattleTestWorld world;
    std::vector<std::string> searchPaths_;
};

TEST_F(ParticlePicturesTest, TheBattleAsksForEveryEffectsPictureBeforeItsFirstHit) {
    ZvPlayScene* scene = world.startStage(0);
    // Makes sure that the pictures found below were asked for by the opening of the battle and not
    // by a hit.
    ASSERT_EQ(scene->getHitCount(), 0);
    // What a change of scene drops: pictures nothing holds.
    TextureCache::getInstance()->removeUnusedTextures();
    for (const char* file : ZvBattleEffects::particleFiles()) {
        const std::string picture = pictureOf(file);
        Texture2D* texture = TextureCache::getInstance()->getTextureForKey(picture);
        ASSERT_NE(texture, nullptr) << picture << " of " << file << " is not asked for yet";
        // Either state will do: how far the worker threads have got by now varies from run to run,
        // and a small picture may already be finished.
        EXPECT_TRUE(texture->isDecodingInBackground() || texture->arePixelsReady())
            << picture << " should be decoding on the cache's workers";
    }
}

TEST_F(ParticlePicturesTest, EveryEffectTheBattleShowsFindsItsPictureAlreadyThere) {
    ZvPlayScene* scene = world.startStage(0);
    // Taken before any effect is shown. Showing one may load its picture, so a list made later
    // could not tell which had been asked for in advance.
    const std::set<std::string> asked = picturesInCache();
    ASSERT_FALSE(asked.empty());
    ZvRoleObj* raider = world.addRole(1, Vec2(320, 300));
    // The effects get a layer of the test's own within the running scene, so they are called by
    // hand and the emitters are found wherever below the scene they are put.
    auto* layer = ZvFieldLayer::create();
    scene->addChild(layer);
    ZvBattleEffects effects;
    effects.attach(layer, scene, Director::getInstance()->getWinSize());
    const Vec2 at = raider->getPosition();
    for (int part : {0, 1, 2}) {
        effects.arrowOnRole(raider, part, true, at);
    }
    effects.arrowOnRole(raider, 0, false, at);
    for (ZvBlendNode* obstacle : scene->getCollidables()) {
        effects.arrowOnShape(obstacle, at);
    }
    effects.hitBuffs(raider, true, true);
    effects.roleFalls(raider);
    effects.coinsDropped(raider, 3, Vec2(40, 1100));
    effects.bombBlast(at, 0.5f);
    effects.levelGained(Vec2(60, 30));
    // 24 frames.
    world.runSeconds(0.4f);  // the fall's dust comes a moment later
    std::vector<ParticleEmitter*> emitters;
    collectEmitters(scene, emitters);
    // A set, as several emitters may share one picture.
    std::set<std::string> shown;
    for (ParticleEmitter* emitter : emitters) {
        shown.insert(emitter->getDefinition().texture);
    }
    // Keeps the loop below from passing on nothing: were few emitters found, few pictures would be
    // compared.
    EXPECT_GE(shown.size(), 4u) << "dust, sparks, chips, coins, smoke, mist, bubbles, sparkles";
    for (const std::string& picture : shown) {
        EXPECT_TRUE(asked.contains(picture)) << picture << " is asked for only when first shown";
    }
    layer->removeFromParentAndCleanup(true);
}

// ---- a dropped item reaching the bag -------------------------------------------------------

TEST_F(BattleSoundsTest, ADroppedItemIsHeardLandingInTheBagWhoseTabSwellsAsItArrives) {
    ZvRoleObj* raider = firstRaider();
    ASSERT_NE(raider, nullptr);
    ZvPlayScene* scene = world.scene();
    ZvRoleDataInfo* data = raider->getRoleData();
    ASSERT_NE(data, nullptr);
    // Kept to be put back later, since the text is changed in the role's data and not in the
    // raider itself.
    const std::string drops = data->re_item;
    data->re_item = "101,1,1,100";  // one bomb, always
    Button* tab = nullptr;
    for (Node* child : scene->getBagBox()->getChildren()) {
        // Takes the first button among the bag box's children and leaves it in place when further
        // ones follow.
        tab = tab ? tab : dynamic_cast<Button*>(child);
    }
    ASSERT_NE(tab, nullptr);
    // The bag is judged by the increase, so it does not matter how many bombs the fresh player
    // starts with.
    const int bombsBefore = ZvGameDatas::getInstance()->getStorageNum(101);
    knockDown(raider);
    int keptAt = -1;
    int heardAt = -1;
    float widest = 1.0f;
    // Runs all 240 frames, four seconds, without stopping early, so that a second sound would be
    // counted and the tab has time to return to its size.
    for (int frame = 0; frame < 240; ++frame) {
        world.runFrames(1);
        // The stored count rises first, while the icon is still on its way; the sound is timed
        // separately below.
        if (keptAt < 0 && ZvGameDatas::getInstance()->getStorageNum(101) > bombsBefore) {
            keptAt = frame;
        }
        if (heardAt < 0 && timesHeard("sounds/se_bagitem.wav") > 0) {
            heardAt = frame;
        }
        // The swelling is measured on the y scale because the x scale is negative while the bag is
        // closed: its sign turns the arrow. The check below makes sure that the swelling keeps
        // that sign.
        widest = std::max(widest, tab->getScaleY());
        EXPECT_EQ(tab->getScaleX() < 0.0f, !scene->isBagExpanded()) << "the arrow still points";
    }
    // Put back before the ASSERTs that follow, since any of them may leave the test early and the
    // changed drop would stay in the role's data.
    data->re_item = drops;
    ASSERT_GE(keptAt, 0) << "the bomb should be in the bag";
    ASSERT_GE(heardAt, 0) << "the bomb should be heard arriving";
    // More than 30 frames, half a second, have to lie between the bomb being stored and being
    // heard.
    EXPECT_GT(heardAt, keptAt + 30) << "heard when its icon reaches the tab, not as it drops";
    EXPECT_EQ(timesHeard("sounds/se_bagitem.wav"), 1);
    EXPECT_GT(widest, 1.2f) << "the tab should swell";
    EXPECT_EQ(tab->getScaleY(), 1.0f) << "and settle";
    EXPECT_EQ(tab->getScaleX(), -1.0f);
}

}  // namespace
