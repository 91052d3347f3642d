/*
 * Lets the autoplayer fight whole battles on the fixtures and judges it by what the battle shows
 * afterwards. The autoplayer is a backend wrapped round the headless one: it is installed in the
 * director after the test world is built, since that world resets the director, and before the
 * battle starts. From then on the tests merely run frames and send no input of their own.
 */
#include "battle/ZvAutoPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "BattleTestWorld.h"
#include "app/SceneManager.h"
#include "battle/ZvPlayScene.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvStageOverScene.h"

namespace {

// Stage 21 of the fixtures: two posts standing side by side, right of the walls.
constexpr int kTwoPosts = 21;

TEST(ZvAutoPlayer, ShootsTheFieldAndThrowsABombOntoAGroup) {
    BattleTestWorld world;
    // Set after the world exists, because its constructor creates the player's data anew.
    ZvGameDatas::getInstance()->setInventorySlot(0, 101, 1);  // one bomb
    lark::Director::getInstance()->setBackend(
        std::make_unique<ZvAutoPlayer>(std::make_unique<lark::HeadlessBackend>()));
    ZvPlayScene* scene = world.startStage(kTwoPosts);
    // 1500 frames, a fixed time rather than a wait for the end: the posts must both still stand
    // for the checks that follow.
    world.runSeconds(25.0f);

    ASSERT_EQ(scene->getRoles().size(), 2u);
    EXPECT_GE(scene->getShotCount(), 3);
    EXPECT_GE(scene->getHitCount(), 2) << "a steady aim at standing posts mostly hits";
    EXPECT_EQ(ZvGameDatas::getInstance()->getInventorySlot(0).itemId, 0) << "the bomb was used";
    for (ZvRoleObj* post : scene->getRoles()) {
        EXPECT_GT(post->getHitScore(), 0);
    }
}

TEST(ZvAutoPlayer, LeavesTheResultOnlyOnceItHasSettledAndBeenSeen) {
    BattleTestWorld world;
    lark::Director::getInstance()->setBackend(
        std::make_unique<ZvAutoPlayer>(std::make_unique<lark::HeadlessBackend>()));
    ZvPlayScene* scene = world.startStage(0);  // one raider
    // The loop runs until the battle has been left, and the scene is still needed for the
    // comparison after that.
    scene->retain();
    int shownFrames = 0;
    float sequence = 0.0f;
    // At most 7200 frames, two simulated minutes; the check after the loop tells a battle that was
    // left from one that ran out of time.
    for (int i = 0; i < 60 * 120 && SceneManager::getInstance()->getCurrentScene() == scene; ++i) {
        world.runFrames(1);
        ZvStageOverScene* result = scene->getStageOverScene();
        if (result && result->isVisible()) {
            ++shownFrames;
            sequence = result->getSequenceSeconds();
        }
    }
    EXPECT_NE(SceneManager::getInstance()->getCurrentScene(), scene) << "the battle was left";
    // Guards the next check, which would mean little if the result page had never been shown and
    // the sequence had stayed 0.
    ASSERT_GT(sequence, 1.0f);
    EXPECT_GE(static_cast<float>(shownFrames) / 60.0f, sequence + 1.0f)
        << "the result was left before its rows, stars and buttons had all come and been seen";
    scene->release();
}

}  // namespace
