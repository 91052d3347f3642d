// The battle played with keys and a game controller, through the device's input as a player's
// keys arrive.
#include "battle/ZvBattleKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "BattleTestWorld.h"
#include "battle/ZvBattleRules.h"
#include "battle/ZvPlayScene.h"
#include "battle/ZvPropsInScene.h"
#include "engine/event/EventKeyboard.h"
#include "save/ZvGameDatas.h"

using lark::Vec2;

namespace {

// Bag slots are filled with this item, so one use shows up as one prop on the field and one less
// in that slot.
constexpr int kSnareTrap = 103;

// gtest builds a new fixture for every test, and with it a new world. The tests send keys through
// the world and read the outcome from the scene, so the whole way from input to battle is
// exercised.
class ZvBattleKeysTest : public ::testing::Test {
  protected:
    // Starts the stage over on each call. Tests that loop over keys or settings take the returned
    // scene anew every turn and drop the one before.
    ZvPlayScene* ready(int stageId = 1) {
        ZvPlayScene* scene = world.startStage(stageId);
        world.waitUntilReady();
        return scene;
    }
    /// How far the aim focus moves while `keyCode` is held for `frames` frames.
    Vec2 travelWhileHeld(int keyCode, int frames) {
        // Read before the key goes down, so that whatever the press itself sets off is part of the
        // distance.
        const Vec2 from = world.scene()->getAimFocus();
        world.key(keyCode, true);
        // One frame is held back because the release brings the last frame of movement: for 30
        // frames, 29 run here and one with the key going up. `frames` must therefore be at least
        // 1.
        world.runFrames(frames - 1);
        world.key(keyCode, false);
        return world.scene()->getAimFocus() - from;
    }
    BattleTestWorld world;
};

TEST_F(ZvBattleKeysTest, KeysSteerAsTheWheelAtItsRimAtTheSpeedTheSettingGives) {
    for (float handling : {0.0f, 100.0f}) {
        // In place before the stage starts, so the speed read below belongs to a battle begun
        // under this setting: 50 for a ratio of 0 and 350 for 100, which makes 25 and 175 over
        // half a second.
        ZvGameDatas::getInstance()->setHandlingRatio(handling);
        ZvPlayScene* scene = ready();
        const float speed = scene->getAimSpeed();
        ASSERT_FLOAT_EQ(speed, ZvBattleRules::aimSpeed(handling)) << handling;
        // The frame the key goes up still moves: 30 frames of full push.
        const float expected = speed * 30.0f / 60.0f;
        // Arrows and letters are mixed so that both sets are covered while each direction is tried
        // once. The scene's y counts upward, hence +1 for 'W'.
        const std::pair<int, Vec2> directions[] = {{lark::KEY_CODE_RIGHT, {1, 0}},
                                                   {'A', {-1, 0}},
                                                   {'W', {0, 1}},
                                                   {lark::KEY_CODE_DOWN, {0, -1}}};
        for (const auto& [keyCode, direction] : directions) {
            const Vec2 moved = travelWhileHeld(keyCode, 30);
            // One frame of movement is allowed as error, about 0.83 at speed 50 and 5.83 at 350,
            // plus a little for rounding.
            EXPECT_NEAR(moved.x, direction.x * expected, speed / 60.0f + 0.01f) << keyCode;
            EXPECT_NEAR(moved.y, direction.y * expected, speed / 60.0f + 0.01f) << keyCode;
        }
        // Taken after the release has had its frame, so ten more frames must add nothing and the
        // comparison can be exact.
        const Vec2 rest = scene->getAimFocus();
        world.runFrames(10);
        EXPECT_EQ(scene->getAimFocus(), rest) << "let go, the focus stays";
    }
}

TEST_F(ZvBattleKeysTest, OppositeKeysCancelAndTwoKeysGoDiagonally) {
    ZvPlayScene* scene = ready();
    world.key(lark::KEY_CODE_LEFT, true);
    world.key(lark::KEY_CODE_RIGHT, true);
    // Read only when both keys are down, since LEFT alone may already have moved the focus.
    const Vec2 held = scene->getAimFocus();
    world.runFrames(20);
    EXPECT_EQ(scene->getAimFocus(), held);
    // RIGHT goes up first and leaves LEFT pushing alone for a moment, so the diagonal below
    // measures from a new start and not from `held`.
    world.key(lark::KEY_CODE_RIGHT, false);
    world.key(lark::KEY_CODE_LEFT, false);

    // One frame up alone, twenty together, one frame left alone: as far left as up.
    const Vec2 from = scene->getAimFocus();
    world.key('W', true);
    world.key(lark::KEY_CODE_LEFT, true);
    world.runFrames(20);
    world.key('W', false);
    world.key(lark::KEY_CODE_LEFT, false);
    const Vec2 moved = scene->getAimFocus() - from;
    EXPECT_LT(moved.x, 0.0f);
    // Left is negative x and up is positive y, so equal parts differ only in sign. This checks the
    // angle, not how fast the diagonal goes.
    EXPECT_NEAR(moved.x, -moved.y, 0.01f) << "up and left at 45 degrees";
}

TEST_F(ZvBattleKeysTest, TheStickSteersAsTheWheelPushedAsFarAsTheStickIs) {
    ZvPlayScene* scene = ready();
    const float speed = scene->getAimSpeed();
    for (float push : {0.5f, 1.0f}) {
        const Vec2 from = scene->getAimFocus();
        world.stick(Vec2(-push, 0.0f));  // devices count y down: straight left either way
        // The frame in which the push arrives moves already, unlike that of a key press, so 1 + 29
        // makes the 30 frames counted below.
        world.runFrames(29);
        world.stick(Vec2());
        const Vec2 moved = scene->getAimFocus() - from;
        // 30 frames pushed (the one the stick comes back in does not move).
        const float expected = ZvBattleRules::wheelSpeed(speed, push, 1.0f) * 30.0f / 60.0f;
        EXPECT_NEAR(moved.x, -expected, speed / 60.0f + 0.01f) << push;
        EXPECT_NEAR(moved.y, 0.0f, 0.01f);
    }
    const Vec2 from = scene->getAimFocus();
    world.stick(Vec2(0.0f, -1.0f));  // pushed away from the player: up the screen
    world.runFrames(10);
    world.stick(Vec2());
    EXPECT_GT(scene->getAimFocus().y, from.y);
}

TEST_F(ZvBattleKeysTest, EachDrawKeyDrawsWhileHeldAndShootsWhenLetGo) {
    for (int keyCode :
         {int(lark::KEY_CODE_SPACE), int(lark::KEY_CODE_ENTER), int(lark::KEY_CODE_PAD_TRIGGER)}) {
        // A new battle for every key, so the shot count is 1 each time and not a running total.
        ZvPlayScene* scene = ready();
        ASSERT_EQ(scene->getBowState(), BOW_STATE_LOADED);
        world.key(keyCode, true);
        EXPECT_EQ(scene->getBowState(), BOW_STATE_DRAWN) << keyCode;
        EXPECT_FALSE(scene->getControlWheel()->isVisible()) << "no wheel for keys";
        world.runSeconds(0.5f);
        // Kept a little under the half second that was run, to leave room for frame rounding.
        EXPECT_GT(scene->getAimTime(), 0.4f);
        world.key(keyCode, false);
        world.runFrames(6);
        EXPECT_EQ(scene->getShotCount(), 1) << keyCode;
    }
}

TEST_F(ZvBattleKeysTest, AKeyHeldWhileTheBowReloadsDrawsItAsSoonAsItIsLoaded) {
    ZvPlayScene* scene = ready();
    // A press let go at once still shoots, which is the quickest way to an empty bow.
    world.key(lark::KEY_CODE_SPACE, true);
    world.key(lark::KEY_CODE_SPACE, false);
    world.runFrames(6);
    ASSERT_EQ(scene->getShotCount(), 1);
    world.key(lark::KEY_CODE_SPACE, true);
    EXPECT_NE(scene->getBowState(), BOW_STATE_DRAWN) << "still reloading";
    // The key stays down throughout, so the draw must come from the held key and not from a second
    // press. Four seconds leave ample time for the bow to load.
    world.runSeconds(4.0f);
    EXPECT_EQ(scene->getBowState(), BOW_STATE_DRAWN);
}

TEST_F(ZvBattleKeysTest, DigitsUseTheBagsItemsAtTheAimMark) {
    ZvGameDatas::getInstance()->setInventorySlot(0, kSnareTrap, 2);
    ZvPlayScene* scene = ready();
    // Digits count from 1 and slots from 0, so '2' asks for slot 1. It goes first, while the field
    // is still empty, to show that an empty slot places nothing.
    world.key('2', true);  // no second item
    EXPECT_TRUE(scene->getProps().empty());
    world.key('1', true);
    ASSERT_EQ(scene->getProps().size(), 1u);
    EXPECT_EQ(scene->getProps().front()->getPosition(), scene->getAimFocus());
    EXPECT_EQ(ZvGameDatas::getInstance()->getInventorySlot(0).count.getNum(), 1);
}

TEST_F(ZvBattleKeysTest, TheShouldersPickAnItemRoundTheBagAndXUsesIt) {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // The same item lies in both slots with different counts, so the counts tell which slot was
    // used.
    datas->setInventorySlot(0, kSnareTrap, 1);
    datas->setInventorySlot(1, kSnareTrap, 3);
    ZvPlayScene* scene = ready();
    world.key(lark::KEY_CODE_PAD_X, true);
    EXPECT_TRUE(scene->getProps().empty()) << "nothing picked yet";
    world.key(lark::KEY_CODE_PAD_PREVIOUS, true);  // from nothing, backwards: the last item
    EXPECT_TRUE(scene->isBagExpanded()) << "the bag opens to show the pick";
    world.key(lark::KEY_CODE_PAD_NEXT, true);  // round to the first
    // A second press needs no release between: each key-down moves the pick by one. The path is
    // none, slot 1, slot 0, slot 1, so X takes slot 1 from 3 to 2 and slot 0 keeps its 1.
    world.key(lark::KEY_CODE_PAD_NEXT, true);  // the second again
    world.key(lark::KEY_CODE_PAD_X, true);
    ASSERT_EQ(scene->getProps().size(), 1u);
    EXPECT_EQ(datas->getInventorySlot(0).count.getNum(), 1);
    EXPECT_EQ(datas->getInventorySlot(1).count.getNum(), 2);
}

TEST_F(ZvBattleKeysTest, PAndStartPauseAndAPausedBattleHearsNoKeys) {
    for (int keyCode : {int('P'), int(lark::KEY_CODE_MENU)}) {
        ZvPlayScene* scene = ready();
        // Held into the pause on purpose: if the pause did not let it go, the focus would run on
        // during the ten frames below.
        world.key(lark::KEY_CODE_RIGHT, true);
        world.key(keyCode, true);
        ASSERT_NE(scene->getPauseScene(), nullptr);
        EXPECT_TRUE(scene->getPauseScene()->isVisible()) << keyCode;
        const Vec2 at = scene->getAimFocus();
        world.key(lark::KEY_CODE_SPACE, true);
        world.runFrames(10);
        EXPECT_EQ(scene->getAimFocus(), at) << "the steering key was let go with the pause";
        EXPECT_NE(scene->getBowState(), BOW_STATE_DRAWN);
        // Both keys go up here, so neither is still down when the loop starts its second battle.
        world.key(lark::KEY_CODE_SPACE, false);
        world.key(lark::KEY_CODE_RIGHT, false);
    }
}

// The pause page takes the keys, so the battle never hears a draw key held into it go up.
TEST_F(ZvBattleKeysTest, ADrawKeyHeldIntoAPauseIsLetGoUnshot) {
    // Three separate ways into the pause: a battle key, the scene's own back key, and the device
    // losing focus. Only the back key needs the scene handed in; the others go through the world.
    const std::pair<const char*, std::function<void(ZvPlayScene*)>> pauses[] = {
        {"P", [this](ZvPlayScene*) { world.key('P', true); }},
        {"back key", [](ZvPlayScene* scene) { scene->backKeyPressed(); }},
        {"another window",
         [this](ZvPlayScene*) { world.deviceEvent(lark::InputEvent::Kind::FocusLost); }},
    };
    for (const auto& [name, pause] : pauses) {
        ZvPlayScene* scene = ready();
        world.key(lark::KEY_CODE_SPACE, true);
        world.runSeconds(0.5f);
        ASSERT_EQ(scene->getBowState(), BOW_STATE_DRAWN) << name;
        pause(scene);
        // The page must be showing before the draw key goes up, or the battle would hear the
        // release and shoot.
        ASSERT_TRUE(scene->getPauseScene()->isVisible()) << name;
        world.key(lark::KEY_CODE_SPACE, false);  // heard by the pause page only
        // The back key closes the page. The half second after it covers both the closing and the
        // bow easing back.
        scene->getPauseScene()->backKeyPressed();
        world.runSeconds(0.5f);
        ASSERT_FALSE(scene->getPauseScene()->isVisible()) << name;
        EXPECT_EQ(scene->getBowState(), BOW_STATE_LOADED) << name << ": eased back, loaded";
        EXPECT_EQ(scene->getShotCount(), 0) << name;

        world.key(lark::KEY_CODE_SPACE, true);  // the next press draws, its release shoots
        EXPECT_EQ(scene->getBowState(), BOW_STATE_DRAWN) << name;
        world.runSeconds(0.3f);
        world.key(lark::KEY_CODE_SPACE, false);
        world.runFrames(6);
        EXPECT_EQ(scene->getShotCount(), 1) << name;
    }
}

// The stage runs under its title curtain (raiders come from the first second on), so a player
// who turns away then comes back to a paused battle too; a tutorial card holds it already.
TEST_F(ZvBattleKeysTest, TurningAwayUnderTheCurtainPausesButATutorialCardIsLeftAsItIs) {
    // Started without ready(), which would run on until the curtain is gone.
    ZvPlayScene* scene = world.startStage(1);
    world.runFrames(30);
    ASSERT_TRUE(scene->isCurtainShown());
    world.deviceEvent(lark::InputEvent::Kind::FocusLost);
    ASSERT_NE(scene->getPauseScene(), nullptr);
    EXPECT_TRUE(scene->getPauseScene()->isVisible());
    // Spawns still waiting are compared as well as raiders on the field, so five seconds of pause
    // must leave the schedule untouched too.
    const size_t pending = scene->getPendingSpawnCount();
    world.runSeconds(5.0f);
    EXPECT_TRUE(scene->getRoles().empty()) << "no raider came while the player was away";
    EXPECT_EQ(scene->getPendingSpawnCount(), pending);

    // Set before the stage starts, as it is what brings up the tutorial card waited for below.
    ZvGameDatas::getInstance()->setIsTechAim(false);
    ZvPlayScene* taught = world.startStage(1);
    world.runSeconds(1.2f);
    ASSERT_TRUE(taught->hasTechLayer());
    world.deviceEvent(lark::InputEvent::Kind::FocusLost);
    // Either no pause page was made or it is hidden; both mean that the card alone holds the
    // battle.
    EXPECT_TRUE(taught->getPauseScene() == nullptr || !taught->getPauseScene()->isVisible());
    world.touchDown(Vec2(320, 600));  // the card closes and the battle goes on
    world.touchUp(Vec2(320, 600));
    world.runSeconds(0.5f);
    EXPECT_FALSE(taught->hasTechLayer());
    // Waited for only after the card has closed, because the card holds the battle.
    world.waitUntilReady();
    const Vec2 aim = taught->getAimFocus();
    world.key(lark::KEY_CODE_RIGHT, true);
    world.runFrames(10);
    world.key(lark::KEY_CODE_RIGHT, false);
    EXPECT_GT(taught->getAimFocus().x, aim.x) << "the battle is not held";
}

TEST_F(ZvBattleKeysTest, TurningToAnotherWindowPausesThePlayedBattleOnly) {
    ZvPlayScene* scene = ready();
    world.key(lark::KEY_CODE_RIGHT, true);
    world.deviceEvent(lark::InputEvent::Kind::FocusLost);
    ASSERT_NE(scene->getPauseScene(), nullptr);
    EXPECT_TRUE(scene->getPauseScene()->isVisible());
    const Vec2 at = scene->getAimFocus();
    world.runFrames(10);
    EXPECT_EQ(scene->getAimFocus(), at) << "the held key was let go with the pause";
    world.key(lark::KEY_CODE_RIGHT, false);
    // Away again while the pause page shows: it stays, and closes with one back key.
    world.deviceEvent(lark::InputEvent::Kind::FocusLost);
    scene->getPauseScene()->backKeyPressed();
    world.runFrames(60);
    EXPECT_FALSE(scene->getPauseScene()->isVisible());
    // No focus-gained event is sent in between, so every loss must pause by itself, even after an
    // earlier one was closed.
    world.deviceEvent(lark::InputEvent::Kind::FocusLost);
    EXPECT_TRUE(scene->getPauseScene()->isVisible()) << "each time the player turns away";
}

}  // namespace
