/*
 * Runs real emitters in a running scene frame by frame and checks how many particles live, where
 * they are and what they draw. The fixture registers a small white picture under the name that
 * burstOf() puts in its definitions; a test alters such a definition, adds the emitter and steps
 * the director. Nothing is born before the first step, so counts are taken after run(). Tests of
 * drawing then visit the scene with a renderer that records batches instead of drawing them.
 */
#include "engine/particle/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/RunningScene.h"

namespace {

using namespace lark;

// Keeps every batch it is asked to draw.
class BatchRenderer : public NullRenderer {
  public:
    struct Batch {
        const Texture2D* texture;
        BlendFunc blend;
        std::vector<Quad> quads;
    };
    void drawQuads(const Texture2D* texture, BlendFunc blend, ProgramState*, const Quad* quads,
                   size_t count) override {
        // The quads are copied out of the caller's array, so a batch can still be read after the
        // visit has ended.
        batches.push_back({texture, blend, std::vector<Quad>(quads, quads + count)});
    }
    std::vector<Batch> batches;
};

constexpr float kFrame = 1.0f / 60.0f;

class ParticleEmitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_ = startEmptyScene();
        // 8 × 8 pixels of four bytes, all 255: opaque white, so the colours in the quads come from
        // the definition alone.
        std::vector<uint8_t> pixels(8 * 8 * 4, 255);
        texture_ = Texture2D::createWithPixels(8, 8, pixels);
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(texture_, Rect(0, 0, 8, 8)), "pt_test.png");
    }
    // The director is shared by all tests, so each one clears what it left there.
    void TearDown() override { Director::getInstance()->reset(); }

    // A still burst: particles stay where they are born unless a test gives them motion.
    static ParticleDefinition burstOf(int count, int pool) {
        // The count and the pool are separate, so a test can ask for more particles than there is
        // room for.
        ParticleDefinition d;
        d.spriteFrame = "pt_test.png";
        d.maxParticles = pool;
        d.burst = count;
        // Zero emits the burst once and stops; a negative duration, as in the pool test, goes on
        // emitting.
        d.duration = 0.0f;
        // Each pair is a middle value and how far it may stray: {0.5, 0.2} gives 0.3 to 0.7. Here
        // every particle lives exactly 0.5 s, 30 frames.
        d.life = {0.5f, 0.0f};
        d.startSize = d.endSize = {10.0f, 0.0f};
        return d;
    }
    ParticleEmitter* add(const ParticleDefinition& d, Node* parent = nullptr) {
        // The emitter is not retained here, so a test whose emitter leaves the tree by itself must
        // retain it before reading it afterwards.
        ParticleEmitter* e = ParticleEmitter::create(d);
        (parent ? parent : scene_)->addChild(e);
        return e;
    }
    static void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Director::getInstance()->stepFrame();
        }
    }

    Scene* scene_ = nullptr;
    Texture2D* texture_ = nullptr;
};

TEST_F(ParticleEmitterTest, BurstsComeWholeOnceAndAgainAfterAReset) {
    // A single particle, part of the pool and the whole pool.
    for (int count : {1, 12, 40}) {
        ParticleEmitter* e = add(burstOf(count, 40));
        EXPECT_EQ(e->getParticleCount(), 0u) << "nothing before the first update";
        run(1);
        EXPECT_EQ(e->getParticleCount(), size_t(count));
        EXPECT_FALSE(e->isEmitting()) << "a zero duration emits once";
        // Six frames of a 30-frame life: none has died yet, so a second burst could not hide
        // behind deaths.
        run(5);
        EXPECT_EQ(e->getParticleCount(), size_t(count)) << "no second burst";
        // The reset drops the living particles at once and arms the burst again for the next
        // update.
        e->resetSystem();
        EXPECT_EQ(e->getParticleCount(), 0u);
        run(1);
        EXPECT_EQ(e->getParticleCount(), size_t(count));
        e->removeFromParent();
    }
}

TEST_F(ParticleEmitterTest, ThePoolNeverGrowsAndFreedPlacesAreReused) {
    ParticleDefinition d = burstOf(80, 50);  // a burst larger than the pool
    d.emitRate = 120.0f;                     // two a frame
    d.duration = -1.0f;
    d.life = {0.25f, 0.0f};  // 15 frames
    ParticleEmitter* e = add(d);
    run(1);
    // 80 were asked for and 50 fit; the other 30 are dropped, not kept waiting.
    EXPECT_EQ(e->getParticleCount(), 50u);
    // 120 frames are eight lifetimes, so places are freed and filled again many times over.
    for (int i = 0; i < 120; ++i) {
        run(1);
        ASSERT_LE(e->getParticleCount(), 50u);
    }
    EXPECT_EQ(e->getCapacity(), 50u);
    // The burst is long gone; the rate keeps 2 × 15 alive in the places it left.
    EXPECT_NEAR(double(e->getParticleCount()), 30.0, 2.0);
}

TEST_F(ParticleEmitterTest, RateEmitsForTheDurationThenFinishesAndRemovesItself) {
    // No burst, so the count comes from the rate alone.
    ParticleDefinition d = burstOf(0, 100);
    d.emitRate = 60.0f;  // one a frame
    d.duration = 0.5f;
    d.life = {0.2f, 0.0f};
    ParticleEmitter* e = add(d);
    // Removing itself takes the emitter from its parent, which may hold the last reference; the
    // checks after that still read it.
    e->retain();
    e->setAutoRemoveOnFinish(true);
    // Ten frames at one a frame, each living 12 frames: none has died yet. The tolerance allows
    // for one birth on either side.
    run(10);
    EXPECT_NEAR(double(e->getParticleCount()), 10.0, 1.0);
    EXPECT_TRUE(e->isEmitting());
    run(25);  // 0.58 s: emission over, the last ones still alive
    EXPECT_FALSE(e->isEmitting());
    EXPECT_GT(e->getParticleCount(), 0u);
    EXPECT_EQ(e->getParent(), scene_);
    // 50 frames are 0.83 s, past the last birth at 0.5 s plus a life of 0.2 s.
    run(15);
    EXPECT_TRUE(e->isFinished());
    EXPECT_EQ(e->getParent(), nullptr);
    e->release();
}

// The counts are taken just outside the spread, before the shortest life ends and after the
// longest, so they hold whatever lives are drawn at random.
TEST_F(ParticleEmitterTest, ParticlesDieAtTheEndOfTheirLife) {
    ParticleDefinition d = burstOf(10, 10);
    d.life = {0.5f, 0.2f};  // 0.3 to 0.7 s
    ParticleEmitter* e = add(d);
    run(1);
    run(16);  // 0.28 s
    EXPECT_EQ(e->getParticleCount(), 10u);
    run(28);  // 0.75 s
    EXPECT_EQ(e->getParticleCount(), 0u);
    EXPECT_TRUE(e->isFinished());
}

TEST_F(ParticleEmitterTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollowIt) {
    for (auto space : {ParticleDefinition::Space::World, ParticleDefinition::Space::Local}) {
        Node* holder = Node::create();
        scene_->addChild(holder);
        holder->setPosition(100, 200);
        ParticleDefinition d = burstOf(1, 1);
        d.space = space;
        ParticleEmitter* e = add(d, holder);
        e->setPosition(10, 0);
        // The particle must be born before the holder moves: at 100 + 10 = 110. Moved by 200, a
        // local particle is drawn at 310 and a world one still at 110.
        run(1);
        holder->setPosition(300, 200);  // the emitter moves 200 points right
        BatchRenderer renderer;
        // Drawn without another step, so the new place must come from the visit itself and not
        // from an update.
        scene_->visit(renderer, AffineTransform::IDENTITY);
        ASSERT_EQ(renderer.batches.size(), 1u);
        const Quad& q = renderer.batches[0].quads.at(0);
        const Vec2 centre = (q.tl.position + q.br.position) * 0.5f;
        const float expectedX = space == ParticleDefinition::Space::World ? 110.0f : 310.0f;
        EXPECT_NEAR(centre.x, expectedX, 0.01f);
        EXPECT_NEAR(centre.y, 200.0f, 0.01f);
        EXPECT_NEAR(q.tr.position.x - q.tl.position.x, 10.0f, 0.01f);
        // Taken out of the scene so that the next round again finds a single batch.
        holder->removeFromParent();
    }
}

TEST_F(ParticleEmitterTest, AllParticlesGoInOneBatchWithTheEmittersBlendAndFadingColour) {
    ParticleDefinition d = burstOf(30, 30);
    d.blend = ParticleDefinition::Blend::Additive;
    d.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    d.endColor = {1.0f, 0.0f, 0.0f, 0.0f};
    d.startSize = {4.0f, 0.0f};
    d.endSize = {12.0f, 0.0f};
    d.speed = {100.0f, 20.0f};
    // 90 ± 180 degrees is every direction, so the checks below may not depend on which way a
    // particle flies.
    d.angle = {90.0f, 180.0f};
    d.startSpin = {0.0f, 0.0f};
    d.endSpin = {90.0f, 0.0f};
    ParticleEmitter* e = add(d);
    run(16);  // a little past half their life
    BatchRenderer renderer;
    scene_->visit(renderer, AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.batches.size(), 1u);
    const BatchRenderer::Batch& b = renderer.batches[0];
    EXPECT_EQ(b.texture, texture_);
    // The colours are already multiplied by alpha, so the source factor is One rather than the
    // alpha.
    EXPECT_EQ(b.blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));
    ASSERT_EQ(b.quads.size(), 30u);
    const Quad& q = b.quads[0];
    // Half-way from alpha 255 to 0, premultiplied; the size half-way from 4 to 12 (turned by
    // 45°, which leaves the edge 8 points long).
    EXPECT_NEAR(q.tl.color.a, 128, 3);
    EXPECT_EQ(q.tl.color.r, q.tl.color.a);
    // Measured along the edge, since the turned quad's width in x alone would be shorter. At 45°
    // the 8 points rise by about 5.7, which the next check relies on.
    EXPECT_NEAR(q.tl.position.distance(q.tr.position), 8.0f, 0.3f);
    EXPECT_GT(std::abs(q.tl.position.y - q.tr.position.y), 4.0f) << "the quad should be turned";
    EXPECT_NE(e->getParticlePosition(0), Vec2::ZERO) << "particles should have moved";
}

TEST_F(ParticleEmitterTest, GravityAndRadialPullMoveParticlesAsSaid) {
    ParticleDefinition d = burstOf(1, 1);
    d.life = {2.0f, 0.0f};
    d.gravity = {0.0f, -120.0f};
    ParticleEmitter* fall = add(d);
    ParticleDefinition r = burstOf(1, 1);
    r.life = {2.0f, 0.0f};
    // The start speed carries the particle off the centre; at the centre itself a radial pull has
    // no direction.
    r.speed = {60.0f, 0.0f};
    r.angle = {0.0f, 0.0f};          // to the right
    r.radialAccel = {600.0f, 0.0f};  // pushed further out
    ParticleEmitter* push = add(r);
    run(31);  // 0.5 s after birth
    // The formula gives -15; adding up 30 steps gives -14.5 or -15.5, depending on whether place
    // or speed is moved first, hence the tolerance.
    EXPECT_NEAR(fall->getParticlePosition(0).y, -0.5 * 120 * 0.25, 1.5);
    EXPECT_NEAR(fall->getParticlePosition(0).x, 0.0, 1e-3);
    EXPECT_GT(push->getParticlePosition(0).x, 60 * 0.5 + 0.5 * 600 * 0.25 - 3);
    EXPECT_NEAR(push->getParticlePosition(0).y, 0.0, 1e-3);
}

TEST_F(ParticleEmitterTest, WithoutAPictureItStillSimulatesButDrawsNothing) {
    ParticleDefinition d = burstOf(5, 5);
    d.spriteFrame = "pt_missing.png";
    ParticleEmitter* e = add(d);
    run(2);
    EXPECT_EQ(e->getParticleCount(), 5u);
    BatchRenderer renderer;
    scene_->visit(renderer, AffineTransform::IDENTITY);
    // Not even an empty batch may reach the renderer.
    EXPECT_TRUE(renderer.batches.empty());
}

TEST_F(ParticleEmitterTest, InvalidDictionariesMakeNoEmitter) {
    // A refused map gives nullptr rather than an emitter with default values, so callers must
    // check the result.
    EXPECT_EQ(ParticleEmitter::createWithValueMap(ValueMap{{"burst", 3}}, "bad"), nullptr);
    EXPECT_EQ(ParticleEmitter::createWithFile("no/such/particles.plist"), nullptr);
    ValueMap ok{{"particles_format", 1},
                {"sprite_frame", "pt_test.png"},
                {"max_particles", 4},
                {"burst", 4},
                {"life", 1.0}};
    // The accepted map shows that the refusals above come from what was passed in.
    EXPECT_NE(ParticleEmitter::createWithValueMap(ok, "ok"), nullptr);
}

}  // namespace
