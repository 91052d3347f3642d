// The shipped particle effects, built as the battle builds them: each one bursts, draws all
// its particles in one batch with its own picture, and finishes on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/particle/ParticleEmitter.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/RunningScene.h"

namespace {

using namespace lark;

// Plays each particle definition through its life in a fresh scene. After one frame the scene is
// drawn by hand into a renderer that records what it is given instead of showing it, and the test
// judges batches, texture, opacity and size from those records. Frames are then stepped until the
// emitter has left its parent. The file settings and the Director are shared by the process, so
// the test puts them back at the end.
class CountingRenderer : public NullRenderer {
  public:
    void drawQuads(const Texture2D* texture, BlendFunc blend, ProgramState* program,
                   const Quad* quads, size_t count) override {
        // The base class must still get the call, because the test compares the inherited
        // quadCount with the particle count.
        NullRenderer::drawQuads(texture, blend, program, quads, count);
        ++batches;
        // Once a batch comes without a texture, this stays false for the renderer's life.
        textured = textured && texture != nullptr;
        for (size_t i = 0; i < count; ++i) {
            maxAlpha = std::max<int>(maxAlpha, quads[i].tl.color.a);
            maxEdge = std::max(maxEdge, quads[i].tl.position.distance(quads[i].tr.position));
        }
    }
    int batches = 0;
    bool textured = true;
    int maxAlpha = 0;
    float maxEdge = 0.0f;
};

TEST(ParticleAssets, EveryShippedEffectBurstsDrawsInOneBatchAndEnds) {
    FileUtils* files = FileUtils::getInstance();
    const std::string oldRoot = files->getAssetsRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setAssetsRoot(MEADOW_ASSETS_DIR);
    files->setSearchPaths({});
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(MEADOW_ASSETS_DIR) + "/particles")) {
        if (entry.path().extension() == ".plist") {
            names.push_back("particles/" + entry.path().filename().string());
        }
    }
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names) {
        Scene* scene = startEmptyScene();
        ParticleEmitter* emitter = ParticleEmitter::createWithFile(name);
        ASSERT_NE(emitter, nullptr) << name;
        emitter->setPosition(320, 400);
        emitter->setAutoRemoveOnFinish(true);
        scene->addChild(emitter);
        // The emitter leaves the scene when it finishes; this extra reference keeps it alive so
        // that getParent can still be asked.
        emitter->retain();
        Director::getInstance()->stepFrame();
        EXPECT_GT(emitter->getParticleCount(), 0u) << name;
        // A new renderer for each effect starts the counts and maxima at zero.
        CountingRenderer renderer;
        scene->visit(renderer, AffineTransform::IDENTITY);
        EXPECT_EQ(renderer.batches, 1) << name;
        EXPECT_TRUE(renderer.textured) << name;
        EXPECT_EQ(renderer.quadCount, emitter->getParticleCount()) << name;
        EXPECT_GT(renderer.maxAlpha, 100) << name << ": too faint to see";
        EXPECT_GT(renderer.maxEdge, 4.0f) << name << ": too small to see";
        // At 60 frames a second, 600 frames are the 10 seconds of the message; the loop ends early
        // once the emitter is removed.
        for (int i = 0; i < 600 && emitter->getParent(); ++i) {
            Director::getInstance()->stepFrame();
        }
        EXPECT_EQ(emitter->getParent(), nullptr) << name << " is still running after 10 s";
        emitter->release();
    }
    Director::getInstance()->reset();
    files->setAssetsRoot(oldRoot);
    files->setSearchPaths(oldPaths);
}

}  // namespace
