// A touch the battle never sees end: taken away by the system, or lifted under the pause page
// that took it over. Either way it counts as a release that does nothing: no shot, no item
// used, no aim drifting on and nothing left on the field.
#include <gtest/gtest.h>

#include <ostream>

#include "BattleTestWorld.h"
#include "battle/ZvPlayScene.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvPauseScene.h"

using lark::Vec2;

namespace {

constexpr int kSnareTraps = 103;

class ZvBattleTouchesTest : public ::testing::Test {
  protected:
    // A stage whose bow is being drawn, the wheel pushed to the right so the aim moves.
    ZvPlayScene* drawing() {
        ZvPlayScene* scene = world.startStage(1);
        world.waitUntilReady();
        world.touchDown(Vec2(320, 400));
        world.touchMove(Vec2(420, 400));
        world.runSeconds(0.5f);
        EXPECT_EQ(scene->getBowState(), BOW_STATE_DRAWN);
        return scene;
    }
    // A stage with two snare traps in the bag, the first being dragged onto the field.
    ZvPlayScene* dragging() {
        Vec2 slot;
        EXPECT_TRUE(world.startWithBagOpen(kSnareTraps, 2, slot));
        ZvPlayScene* scene = world.scene();
        childrenBeforeDrag = scene->getChildrenCount();
        world.touchDown(slot);
        world.runSeconds(0.3f);
        world.touchMove(Vec2(320, 300));
        EXPECT_NE(scene->getBagDragIcon(), nullptr);
        return scene;
    }
    // Pauses, lifts the finger at `at` under the pause page, and continues.
    void liftUnderThePause(ZvPlayScene* scene, const Vec2& at) {
        scene->backKeyPressed();
        ASSERT_TRUE(scene->getPauseScene()->isVisible());
        world.runSeconds(0.3f);
        world.touchUp(at);
        world.runSeconds(0.3f);
        scene->getPauseScene()->backKeyPressed();
        world.runSeconds(0.3f);
        ASSERT_FALSE(scene->getPauseScene()->isVisible());
    }
    void expectTheDrawLetGo(ZvPlayScene* scene) {
        EXPECT_FALSE(scene->getControlWheel()->isVisible());
        EXPECT_EQ(scene->getBowState(), BOW_STATE_LOADED) << "the bow eases back, still loaded";
        const Vec2 aim = scene->getAimFocus();
        world.runSeconds(1.0f);
        EXPECT_EQ(scene->getAimFocus(), aim) << "the aim does not drift on";
        EXPECT_EQ(scene->getShotCount(), 0);

        world.touchDown(Vec2(320, 400));  // the next touch draws and shoots as ever
        world.runSeconds(0.5f);
        world.touchUp(Vec2(320, 400));
        world.runSeconds(0.2f);
        EXPECT_EQ(scene->getShotCount(), 1);
    }
    static void expectTheItemUnused(ZvPlayScene* scene) {
        EXPECT_EQ(scene->getBagDragIcon(), nullptr);
        EXPECT_TRUE(scene->getProps().empty());
        EXPECT_EQ(ZvGameDatas::getInstance()->getInventorySlot(0).count.getNum(), 2);
    }

    BattleTestWorld world;
    size_t childrenBeforeDrag = 0;
};

TEST_F(ZvBattleTouchesTest, ATouchTakenAwayFromTheWheelShootsNothingAndTheAimStops) {
    ZvPlayScene* scene = drawing();
    world.touchCancel(Vec2(420, 400));
    expectTheDrawLetGo(scene);
}

// The pause page takes the touches while it shows, so the battle never hears this finger lift.
TEST_F(ZvBattleTouchesTest, ADrawHeldIntoThePauseIsLetGoWithoutAShot) {
    ZvPlayScene* scene = drawing();
    liftUnderThePause(scene, Vec2(420, 400));
    expectTheDrawLetGo(scene);
}

TEST_F(ZvBattleTouchesTest, ABagItemWhoseTouchIsTakenAwayIsNotUsedAndLeavesNoIconBehind) {
    ZvPlayScene* scene = dragging();
    world.touchCancel(Vec2(320, 300));
    expectTheItemUnused(scene);
    world.touchUp(Vec2(320, 300));  // a release after the cancel is nobody's
    EXPECT_TRUE(scene->getProps().empty());
    EXPECT_EQ(scene->getChildrenCount(), childrenBeforeDrag) << "no icon left lying on the field";
}

TEST_F(ZvBattleTouchesTest, ABagItemDraggedWhenTheStageEndsIsNotUsedAndItsMarkerGoes) {
    ZvPlayScene* scene = dragging();
    ASSERT_TRUE(scene->itemBag().getPropAimer()->isVisible());
    scene->showGameOver(STAGE_RESULT_FAILED);
    world.runSeconds(0.3f);
    EXPECT_FALSE(scene->itemBag().getPropAimer()->isVisible()) << "no marker under the result";
    world.touchUp(Vec2(320, 300));
    expectTheItemUnused(scene);
}

TEST_F(ZvBattleTouchesTest, ABagItemDraggedIntoThePauseIsNotUsed) {
    ZvPlayScene* scene = dragging();
    liftUnderThePause(scene, Vec2(320, 300));
    expectTheItemUnused(scene);
}

// A second finger while the first draws: on the field elsewhere, or dragging a bag item out.
struct SecondFinger {
    const char* name;
    bool onTheBag;
};

void PrintTo(const SecondFinger& finger, std::ostream* out) {
    *out << finger.name;
}

class ZvBattleSecondFingerTest : public ::testing::TestWithParam<SecondFinger> {
  protected:
    BattleTestWorld world;
};

TEST_P(ZvBattleSecondFingerTest, LeavesTheFirstFingersDrawToShootWhenItLifts) {
    ZvGameDatas::getInstance()->setInventorySlot(0, kSnareTraps, 2);
    ZvPlayScene* scene = world.startStage(1);
    world.waitUntilReady();
    Vec2 second(200, 700);
    if (GetParam().onTheBag) {
        scene->expandBagBox();
        world.runSeconds(0.6f);
        ASSERT_TRUE(scene->getBagSlotCentre(0, second));
    }
    world.touchDown(Vec2(320, 400), 0);
    world.touchMove(Vec2(420, 400), 0);
    world.runSeconds(0.5f);
    ASSERT_EQ(scene->getBowState(), BOW_STATE_DRAWN);

    world.touchDown(second, 1);
    world.runSeconds(0.3f);
    world.touchMove(Vec2(320, 300), 1);
    world.runSeconds(0.1f);
    world.touchUp(Vec2(320, 300), 1);
    world.runSeconds(0.1f);
    EXPECT_EQ(scene->getBowState(), BOW_STATE_DRAWN) << "the first finger still draws";
    EXPECT_EQ(scene->getShotCount(), 0);
    EXPECT_EQ(scene->getBagDragIcon(), nullptr);
    EXPECT_TRUE(scene->getProps().empty());
    EXPECT_EQ(ZvGameDatas::getInstance()->getInventorySlot(0).count.getNum(), 2);

    world.touchUp(Vec2(420, 400), 0);
    world.runSeconds(0.2f);
    EXPECT_EQ(scene->getShotCount(), 1) << "the first finger's release shoots";
    EXPECT_NE(scene->getBowState(), BOW_STATE_DRAWN);
    EXPECT_FALSE(scene->getControlWheel()->isVisible());
    const Vec2 aim = scene->getAimFocus();
    world.runSeconds(1.0f);
    EXPECT_EQ(scene->getAimFocus(), aim) << "the aim does not drift on";
}

INSTANTIATE_TEST_SUITE_P(Fingers, ZvBattleSecondFingerTest,
                         ::testing::Values(SecondFinger{"OnTheField", false},
                                           SecondFinger{"OnABagItem", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
