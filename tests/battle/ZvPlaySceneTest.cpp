/*
 * Plays whole battles against a small fixture catalog and checks waves, results, shooting, arrows,
 * hits, bag items, maps, sprite sheets and tutorials through the scene's getters. A test starts a
 * stage or a free run through the fixture's BattleTestWorld, lets frames or seconds pass, and
 * steps in either with touches or by calling the scene's own entry points, such as roleGetDamage,
 * playerUnderAttack or shootOnPos. Touches need the title curtain gone and the bow loaded, hence
 * waitUntilReady before a draw; the direct calls skip that. Player data, catalogs and the run
 * report live in singletons, so values the stage depends on are set before it starts.
 */
#include "battle/ZvPlayScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BattleTestWorld.h"
#include "app/SceneManager.h"
#include "battle/ZvArrow.h"
#include "battle/ZvPropsInScene.h"
#include "data/ZvGameShared.h"
#include "engine/app/RunReport.h"
#include "engine/scene/Sprite.h"
#include "roles/ZvBlendNode.h"
#include "roles/ZvBuffInfo.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvMainScene.h"
#include "scenes/ZvPauseScene.h"
#include "scenes/ZvStageOverScene.h"
#include "ui/ZvDialogFrame.h"

using lark::Vec2;

namespace {

// Role data of the fixtures: 1 is a plain raider (40 hit points), 2 a post that never moves
// and takes 5000.
constexpr int kRaider = 1;
constexpr int kPost = 2;

// Gives a test an arrow to hand to arrowOnRole itself, so the kind of hit is chosen by the test
// and not by where the arrow flies. The arrow is added to the map layer before it is shot, as in
// the other tests that build one.
ZvArrow* flyingArrow(ZvPlayScene* scene, int damage) {
    ZvArrow* arrow = ZvArrow::createArrow();
    scene->getMapLayer()->addChild(arrow);
    arrow->setDamageVal(damage);
    // Far beyond the horizon and without a delegate: it meets nothing on its own.
    arrow->shootOut(Vec2(320, 0), Vec2(320, 1100), 2500.0f, 0.0f, false);
    return arrow;
}

constexpr int kSnareTraps = 103;

// Builds a blow with nothing but damage: the braces zero the other fields. The amount is narrowed
// to 16 bits, so it has to stay within 32767; the tests pass at most 1000 or the player's hit
// points plus one.
ZvDamageInfo blow(int damage) {
    ZvDamageInfo info{};
    info.damage = static_cast<int16_t>(damage);
    return info;
}

// The entries the battles of this test have written on ending. A size of 1 therefore means exactly
// one end was reported, and index 0 is the first battle.
const lark::ValueVector& reportedBattles() {
    return lark::RunReport::getInstance().get("battles").asValueVector();
}

// Shared by all tests below. The world member is built anew for each test, while the singletons it
// works on outlast it.
class ZvPlaySceneTest : public ::testing::Test {
  protected:
    // The run report is a singleton, so battles reported by an earlier test would otherwise still
    // be counted in reportedBattles.
    void SetUp() override { lark::RunReport::getInstance().clear(); }
    BattleTestWorld world;
};

// ---- waves ------------------------------------------------------------------------------------

TEST_F(ZvPlaySceneTest, SpawnCapFollowsTheStageIdAndAFullFieldKeepsTheTimer) {
    // Stage id and the number of roles it allows on the field at once. Each of these stages has 12
    // posts to send, and posts stay alive, so the field fills up to the cap and stops there.
    const std::pair<int, int> cases[] = {{1, 5}, {12, 6}, {20, 10}};
    for (const auto& [stageId, cap] : cases) {
        ZvPlayScene* scene = world.startStage(stageId);
        ASSERT_EQ(scene->getMaxRolesOnField(), cap);
        // The extra 3.5 s go past the attempt that fills the field. In stage 1 the run lasts 8.5
        // s: five posts come, and the attempts after them find the field full.
        world.runSeconds(cap + 3.5f);  // an attempt every second: each brings one post
        EXPECT_EQ(scene->getRoles().size(), static_cast<size_t>(cap)) << "stage " << stageId;
        // What did not fit stays queued and is not dropped: 12 - 5 = 7 in stage 1, 12 - 10 = 2 in
        // stage 20.
        EXPECT_EQ(scene->getPendingSpawnCount(), 12u - cap) << "stage " << stageId;
        // The timer restarts when a role is brought, not when an attempt fails. With an attempt
        // due every second, a timer reset by failures would not get to 2 s.
        EXPECT_GE(scene->getSpawnTimer(), 2.0f) << "a full field leaves the timer running";
    }
    EXPECT_EQ(world.startFree()->getMaxRolesOnField(), 10);
}

// Clearing is decided by a spawn attempt that finds nobody queued and nobody on the field, not by
// the kill itself. Stage 0 sends a single raider, so the queue is empty as soon as it has come.
TEST_F(ZvPlaySceneTest, StoryStageIsClearedAtTheFirstAttemptAfterTheFieldEmpties) {
    ZvPlayScene* scene = world.startStage(0);
    world.runSeconds(1.5f);
    ASSERT_EQ(scene->getRoles().size(), 1u);
    ASSERT_EQ(scene->getPendingSpawnCount(), 0u);
    ZvRoleObj* raider = scene->getRoles().front();
    // The raider has 40 hit points, so 1000 fells it in one blow.
    scene->roleGetDamage(raider, blow(1000), Vec2(0, 50), 0);

    int frames = 0;
    // A felled role stays in getRoles until it is taken off the field, so the loop waits for that
    // frame by frame. The 600 frames, ten seconds at 60 a second, only keep a role that never
    // leaves from hanging the test.
    while (!scene->getRoles().empty() && frames++ < 600) {
        world.runFrames(1);
        EXPECT_EQ(scene->getGameOverCount(), 0) << "not over while the raider is on the field";
    }
    ASSERT_TRUE(scene->getRoles().empty());
    EXPECT_EQ(scene->getKillCount(), 1);
    world.runSeconds(3.1f);  // attempts come at most 3 s apart
    EXPECT_EQ(scene->getCurState(), PLAY_STATE_OVER);
    EXPECT_EQ(scene->getGameOverCount(), 1);
    EXPECT_EQ(scene->getLastResult().result, STAGE_RESULT_CLEARED);

    ASSERT_EQ(reportedBattles().size(), 1u);
    const lark::ValueMap& entry = reportedBattles()[0].asValueMap();
    EXPECT_EQ(entry.at("mode").asString(), "stage");
    EXPECT_EQ(entry.at("result").asString(), "cleared");
    EXPECT_EQ(entry.at("kills").asInt(), 1);
    // Compared with the scene's own value, so the check holds whatever hit points the player
    // status gives.
    EXPECT_EQ(entry.at("hp_left").asInt(), scene->getPlayerHp());
}

TEST_F(ZvPlaySceneTest, TwoEndsInOneSecondCountOnce) {
    // Sets up both ways to end at once: the empty field would clear the stage at the next attempt,
    // and the fatal blow fails it before that attempt comes. The first end wins.
    ZvPlayScene* scene = world.startStage(0);
    world.runSeconds(1.5f);
    scene->roleGetDamage(scene->getRoles().front(), blow(1000), Vec2(0, 50), 0);
    for (int i = 0; i < 600 && !scene->getRoles().empty(); ++i) {
        world.runFrames(1);
    }
    // The field is empty and the player falls in the same second.
    scene->playerUnderAttack(blow(scene->getPlayerHp() + 1));
    // Runs past the next spawn attempt, at most 3 s away, which must not turn the failure into a
    // clear or report a second battle.
    world.runSeconds(4.0f);
    EXPECT_EQ(scene->getGameOverCount(), 1);
    EXPECT_EQ(scene->getLastResult().result, STAGE_RESULT_FAILED);
    // The blow took one point more than the player had, yet the value stops at 0 and does not go
    // negative.
    EXPECT_EQ(scene->getPlayerHp(), 0);
    EXPECT_EQ(reportedBattles().size(), 1u);
}

TEST_F(ZvPlaySceneTest, ExactlyZeroHitPointsDoNotEndTheStage) {
    // The stage ends when a blow takes more than is left, not when the count reaches 0. The first
    // blow takes exactly all hit points and play goes on; one more point of damage then ends it.
    ZvPlayScene* scene = world.startStage(1);
    scene->playerUnderAttack(blow(scene->getPlayerHp()));
    world.runFrames(3);
    EXPECT_EQ(scene->getPlayerHp(), 0);
    EXPECT_EQ(scene->getCurState(), PLAY_STATE_PLAYING);
    scene->playerUnderAttack(blow(1));
    world.runFrames(3);
    EXPECT_EQ(scene->getCurState(), PLAY_STATE_OVER);
}

TEST_F(ZvPlaySceneTest, ABattleTheCatalogCannotSetUpReturnsToTheMainMenu) {
    // Gives the current scene if it is the main menu, else null, so it serves to check both that
    // the menu is up and that it is not.
    auto mainMenu = [] {
        return dynamic_cast<ZvMainScene*>(SceneManager::getInstance()->getCurrentScene());
    };
    world.startStage(99);
    world.runFrames(3);
    EXPECT_NE(mainMenu(), nullptr) << "a stage the catalog lacks";

    world.startStage(1);
    // Makes sure the menu from the first half is gone. Otherwise the last check could pass on that
    // old scene.
    ASSERT_EQ(mainMenu(), nullptr);
    // Swaps the free-mode table in the singleton for one without stages. It has to come before
    // startFree, which sets up its battle from that table.
    ZvGameShared::getInstance()->loadFreeModeInfos("<freemode_data><stages/></freemode_data>");
    world.startFree();
    world.runFrames(3);
    EXPECT_NE(mainMenu(), nullptr) << "a free mode without stages";
}

TEST_F(ZvPlaySceneTest, AFreeRunClimbsItsLevelsAndEndsWhenNoGroupIsLeft) {
    // The fixtures have free-mode groups for levels 1 and 2 only: one raider each.
    ZvPlayScene* scene = world.startFree();
    // Begins with the level the run starts on, so levels.back() below always has a value to
    // compare with.
    std::vector<int> levels{scene->getFreeLevel()};
    // Runs until the battle ends, for at most 3600 frames, a minute of play.
    for (int frame = 0; frame < 60 * 60 && scene->getCurState() == PLAY_STATE_PLAYING; ++frame) {
        world.runFrames(1);
        for (ZvRoleObj* role : scene->getRoles()) {
            // A raider is struck only once it is active; one still arriving is left for a later
            // frame.
            if (role->getCurState() == ROLE_STATE_ACTIVE) {
                scene->roleGetDamage(role, blow(1000), Vec2(0, 50), 0);
            }
        }
        // Records a level once, when it changes. The run passes 0, 1, 2 and 3: levels 1 and 2
        // bring the two raiders counted as kills, and level 3 has no group, which ends the run as
        // cleared.
        if (scene->getFreeLevel() != levels.back()) {
            levels.push_back(scene->getFreeLevel());
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(scene->getCurState(), PLAY_STATE_OVER);
    EXPECT_EQ(scene->getLastResult().result, STAGE_RESULT_CLEARED);
    EXPECT_EQ(scene->getKillCount(), 2);
    EXPECT_EQ(reportedBattles()[0].asValueMap().at("mode").asString(), "free");
}

TEST_F(ZvPlaySceneTest, ARestartAfterTheResultStartsTheStageAfresh) {
    // Leaves traces of a used battle before the restart: four seconds bring posts, and the shot
    // adds an arrow and a shot count and takes one from the quiver. Without them the checks after
    // the replay would pass on a stage that was never reset.
    ZvPlayScene* scene = world.startStage(1);
    world.runSeconds(4.0f);
    scene->shootOnPos(Vec2(500, 500), 1.0f);
    scene->playerUnderAttack(blow(scene->getPlayerHp() + 1));
    world.runFrames(2);
    ASSERT_EQ(scene->getCurState(), PLAY_STATE_OVER);
    ASSERT_FALSE(scene->getRoles().empty());

    scene->stageOverSceneDismissed();  // the result overlay closed with replay
    world.runSeconds(0.6f);            // the curtain closes, then the stage is set up again
    EXPECT_EQ(scene->getCurState(), PLAY_STATE_PLAYING);
    EXPECT_TRUE(scene->getRoles().empty());
    EXPECT_TRUE(scene->getArrows().empty());
    EXPECT_EQ(scene->getShotCount(), 0);
    EXPECT_EQ(scene->getKillScore(), 0);
    EXPECT_EQ(scene->getArrowsLeft(), 50);
    // The restart refills the hit points from the player status, after the blow above had brought
    // them to 0.
    EXPECT_EQ(scene->getPlayerHp(), ZvGameDatas::getInstance()->getPlayerStatus()->hpVal.getNum());
    EXPECT_EQ(scene->getPendingSpawnCount(), 12u);
}

TEST_F(ZvPlaySceneTest, AnEmptyQuiversRedPulseStopsWhenTheStageStartsAgain) {
    ZvPlayScene* scene = world.startStage(1);
    world.waitUntilReady();
    // Fetched once and read again after the replay, so the restart has to keep this node and put
    // it right, not swap in a new one.
    const lark::Node* icon = scene->getArrowIcon();
    // shootOnPos takes an arrow from the quiver without a draw, so the loop empties all 50 before
    // a frame passes.
    while (scene->getArrowsLeft() > 0) {
        scene->shootOnPos(Vec2(500, 500), 1.0f);
    }
    // Long enough for the pulse to have moved the colour away from white. The checks after the
    // replay then show that the icon was put back.
    world.runSeconds(0.7f);
    ASSERT_GT(icon->getNumberOfRunningActions(), 0u) << "an empty quiver pulses";
    ASSERT_NE(icon->getColor(), lark::Color3B::WHITE);

    scene->playerUnderAttack(blow(scene->getPlayerHp() + 1));
    world.runFrames(2);
    ASSERT_EQ(scene->getCurState(), PLAY_STATE_OVER);
    scene->stageOverSceneDismissed();  // replay
    world.runSeconds(0.6f);
    ASSERT_EQ(scene->getArrowsLeft(), 50);
    // Stopping the pulse is not enough: an action halted midway leaves the node with the tint and
    // size of that moment. Colour and scale must be restored as well, hence the two checks that
    // follow.
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u) << "a full quiver does not pulse";
    EXPECT_EQ(icon->getColor(), lark::Color3B::WHITE);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.0f);
}

// How dark the field is drawn in this frame: under an open overlay's dim layer, the curtain,
// or neither.
int fieldDarkness(ZvPlayScene* scene) {
    int dark = scene->getCurtainOpacity();
    // The casts give both list elements one type, which the loop's initializer list needs. Either
    // overlay may be null, since a scene that has not yet shown one may not have made it.
    for (lark::Node* overlay : {static_cast<lark::Node*>(scene->getPauseScene()),
                                static_cast<lark::Node*>(scene->getStageOverScene())}) {
        if (overlay && overlay->isVisible()) {
            // The darker of the two counts, so a half-closed curtain behind an open overlay does
            // not lower the result. std::max takes both arguments by reference and of one type;
            // int() makes a temporary copy of the constant.
            dark = std::max(dark, int(ZvDialogFrame::BATTLE_DIM_ALPHA));
        }
    }
    return dark;
}

TEST_F(ZvPlaySceneTest, ARestartFromAnOverlayDarkensTheFieldWithoutAFlash) {
    struct Case {
        const char* name;
        // Tells how the overlay is brought up: true fells the player to get the result page, false
        // presses the back key to get the pause page.
        bool fromResult;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // They call the menu callbacks with a null sender, as no real button is pressed.
        void (*press)(ZvPlayScene*);
    };
    const Case cases[] = {
        {"result, replay", true,
         [](ZvPlayScene* s) { s->getStageOverScene()->menuReplayCallback(nullptr); }},
        {"result, next", true,
         [](ZvPlayScene* s) { s->getStageOverScene()->menuNextCallback(nullptr); }},
        {"result, back key", true,
         [](ZvPlayScene* s) { s->getStageOverScene()->backKeyPressed(); }},
        {"pause, replay", false,
         [](ZvPlayScene* s) { s->getPauseScene()->menuReplayCallback(nullptr); }},
        {"result, home", true,
         [](ZvPlayScene* s) { s->getStageOverScene()->menuBackToMenuCallback(nullptr); }},
        {"pause, home", false,
         [](ZvPlayScene* s) { s->getPauseScene()->menuBackToMenuCallback(nullptr); }},
    };
    for (const Case& c : cases) {
        ZvPlayScene* scene = world.startStage(1);
        world.runSeconds(4.0f);
        if (c.fromResult) {
            scene->playerUnderAttack(blow(scene->getPlayerHp() + 1));
            world.runSeconds(4.0f);  // the rows, stars and buttons have come
            ASSERT_TRUE(scene->getStageOverScene() && scene->getStageOverScene()->isVisible())
                << c.name;
        } else {
            scene->backKeyPressed();
            world.runSeconds(0.5f);
            ASSERT_TRUE(scene->getPauseScene() && scene->getPauseScene()->isVisible()) << c.name;
        }
        const int dim = ZvDialogFrame::BATTLE_DIM_ALPHA;
        // The overlay must be dark already, or the loop below would start from a bright field and
        // prove nothing about the change.
        ASSERT_GE(fieldDarkness(scene), dim) << c.name;
        // Going home replaces this scene, which may drop its last reference while the loop still
        // reads its curtain and overlays. The release at the end of the pass gives this reference
        // back.
        scene->retain();  // drawn once more after the switch to the menu is asked for
        c.press(scene);
        int frames = 0;
        bool left = false;
        // Follows the change frame by frame until the curtain is fully closed at 255 or another
        // scene has taken over; 120 frames, two seconds, is the limit. The darkness is also
        // checked in the frame in which the menu takes over.
        for (; frames < 120 && !left && scene->getCurtainOpacity() < 255; ++frames) {
            world.runFrames(1);
            left = SceneManager::getInstance()->getCurrentScene() != scene;
            ASSERT_GE(fieldDarkness(scene), dim)
                << c.name << ": the field showed bright " << frames + 1 << " frames after the tap";
        }
        EXPECT_LT(frames, 120) << c.name << ": the curtain never covered the field";
        if (left) {
            EXPECT_NE(dynamic_cast<ZvMainScene*>(SceneManager::getInstance()->getCurrentScene()),
                      nullptr)
                << c.name;
        } else {
            // The curtain is closed but the stage may not be set up yet; this leaves it time to
            // get back to playing.
            world.runSeconds(0.2f);
            EXPECT_EQ(scene->getCurState(), PLAY_STATE_PLAYING) << c.name;
        }
        scene->release();
    }
}

TEST_F(ZvPlaySceneTest, ThePauseOverlayStopsTheClockUntilItCloses) {
    ZvPlayScene* scene = world.startStage(1);
    // Stage 1 allows five roles and gets one a second, so after 3.5 s there is still room. The
    // count can then grow again once the pause is over.
    world.runSeconds(3.5f);
    const size_t roles = scene->getRoles().size();
    scene->backKeyPressed();
    ASSERT_NE(scene->getPauseScene(), nullptr);
    EXPECT_TRUE(scene->getPauseScene()->isVisible());
    world.runSeconds(3.0f);
    EXPECT_EQ(scene->getRoles().size(), roles) << "no spawn attempt while paused";

    scene->getPauseScene()->backKeyPressed();  // the back key continues the battle
    world.runSeconds(0.3f);
    EXPECT_FALSE(scene->getPauseScene()->isVisible());
    // Covers at least one more attempt at one a second, so a clock that runs on must bring another
    // role.
    world.runSeconds(1.5f);
    EXPECT_GT(scene->getRoles().size(), roles);
}

// ---- shooting ---------------------------------------------------------------------------------

TEST_F(ZvPlaySceneTest, DrawnShotsDealDamageByTheirPower) {
    // Strength 40: a full draw takes 2 s and a shot of 70 damage, half of it 45.
    ZvGameDatas::getInstance()->setBaseStr(MyInt(40));
    // Works out the player's figures from the new strength. It comes before startStage so that the
    // scene draws the bow with them, as the 2 s draw time checked next confirms.
    ZvGameDatas::getInstance()->updateCurPlayerStatus();
    ZvPlayScene* scene = world.startStage(1);
    ASSERT_FLOAT_EQ(scene->getAimFigures().drawTime, 2.0f);
    const Vec2 finger(200, 380);

    world.waitUntilReady();
    world.touchDown(finger);
    ASSERT_EQ(scene->getBowState(), BOW_STATE_DRAWN);
    world.runFrames(59);  // one second of drawing, the touch's frame included
    world.touchUp(finger);
    world.runFrames(5);
    ASSERT_EQ(scene->getArrows().size(), 1u);
    // Half the draw time gives 45, not half of 70, so damage does not grow in plain proportion to
    // the draw. back() is the arrow shot last.
    EXPECT_EQ(scene->getArrows().back()->getDamageVal(), 45);

    world.waitUntilReady();
    world.touchDown(finger);
    // One second longer than a full draw takes: the power stops at full, and the shot deals 70 and
    // no more.
    world.runSeconds(3.0f);
    world.touchUp(finger);
    world.runFrames(5);
    ASSERT_EQ(scene->getShotCount(), 2);
    EXPECT_EQ(scene->getArrows().back()->getDamageVal(), 70);
    EXPECT_EQ(scene->getArrowsLeft(), 48);
}

TEST_F(ZvPlaySceneTest, TouchesUnderTheTitleCurtainDoNothing) {
    ZvPlayScene* scene = world.startStage(1);
    world.runSeconds(2.0f);  // the bow is loaded, but the curtain still covers the field
    // Confirms that the curtain is what stops the touch. Unlike the tests that draw by touch, this
    // one leaves out waitUntilReady.
    ASSERT_TRUE(scene->isCurtainShown());
    world.touchDown(Vec2(200, 380));
    world.touchUp(Vec2(200, 380));
    world.runFrames(10);
    EXPECT_EQ(scene->getShotCount(), 0);
}

TEST_F(ZvPlaySceneTest, ANearObstacleUnderTheAimBlocksTheShot) {
    // Full accuracy keeps a wild shot within 50 points, well inside the fence.
    ZvGameDatas::getInstance()->setBaseAccr(MyInt(100));
    ZvGameDatas::getInstance()->updateCurPlayerStatus();
    ZvPlayScene* scene = world.startStage(1);

    scene->shootOnPos(Vec2(140, 140), 1.0f);
    ZvArrow* blocked = scene->getArrows().back();
    EXPECT_EQ(blocked->getCurState(), ARROW_STATE_FADING) << "stuck in the fence at once";
    // The arrow stops one unit in front of the obstacle it hits: the fence stands at depth 240, so
    // 239.
    EXPECT_FLOAT_EQ(blocked->getCurPosZ(), 239.0f);
    EXPECT_LE(blocked->getPosition().distance(Vec2(140, 140)), 50.0f);

    // The same height, but to the right of the fence: nothing near covers the point, so the arrow
    // flies on as usual.
    scene->shootOnPos(Vec2(500, 140), 1.0f);
    EXPECT_EQ(scene->getArrows().back()->getCurState(), ARROW_STATE_FLYING);
}

// ---- arrows -----------------------------------------------------------------------------------

TEST_F(ZvPlaySceneTest, ArrowDepthGrowsInStepsAndLandsOrVanishes) {
    ZvPlayScene* scene = world.startStage(1);
    ZvArrow* arrow = ZvArrow::createArrow();
    scene->getMapLayer()->addChild(arrow);
    // The aim lies below the horizon at 640, so it has a landing depth, here 1300. At a speed of
    // 2500 that takes 1300 / 2500 = 0.52 s.
    arrow->shootOut(Vec2(320, 0), Vec2(320, 1300.0f / 3.0f), 2500.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(arrow->getCurPosZ(), 250.0f) << "the first step is taken at once";
    EXPECT_FLOAT_EQ(arrow->getFlightTime(), 0.52f);

    // Depth moves in steps of 250, a tenth of a second at this speed, so it stays the same for
    // several frames and only changes are kept. The last step is cut to 50 so that the arrow stops
    // at 1300 and not at 1500.
    std::vector<float> depths{arrow->getCurPosZ()};
    for (int i = 0; i < 60 && arrow->getCurState() == ARROW_STATE_FLYING; ++i) {
        world.runFrames(1);
        if (arrow->getCurPosZ() != depths.back()) {
            depths.push_back(arrow->getCurPosZ());
        }
    }
    EXPECT_EQ(depths, (std::vector<float>{250, 500, 750, 1000, 1250, 1300}));
    EXPECT_EQ(arrow->getCurState(), ARROW_STATE_FADING) << "short of the horizon it lands";

    ZvArrow* far = ZvArrow::createArrow();
    scene->getMapLayer()->addChild(far);
    // Height 700 is above the horizon, so there is no ground to land on, and the arrow ends as
    // done without fading.
    far->shootOut(Vec2(320, 0), Vec2(320, 700), 2500.0f, 0.0f, false);
    world.runSeconds(1.0f);
    EXPECT_EQ(far->getCurState(), ARROW_STATE_DONE) << "beyond the horizon it just vanishes";
    // Removing an arrow that is already done has to leave its state as it is.
    far->removeArrow();
    EXPECT_EQ(far->getCurState(), ARROW_STATE_DONE);
}

TEST_F(ZvPlaySceneTest, TheNearestTouchedObstacleTakesTheArrow) {
    // Two walls across x 280..360: depth 1200 over y 300..500, depth 1000 over y 280..480; the
    // deeper one comes first in the file. A blocked shot tests at its target at once.
    struct Case {
        float y;
        // One less than the depth of the wall that takes the arrow, or the landing depth if none
        // does.
        float stuckAt;  // the arrow's depth afterwards
        ARROW_STATES state;
    };
    // The landing depths here are three times the height: 1300 for 1300/3 and 900 for 300. At that
    // rate 350 gives 1050, past the wall at 1000 but short of the one at 1200. Height 490 is above
    // the near wall's top of 480 and below the far wall's 500. With both walls touched, taking the
    // first in file order would give 1199, not 999.
    const Case cases[] = {
        {1300.0f / 3.0f, 999.0f, ARROW_STATE_FADING},  // both touched: the nearer wins
        {350.0f, 999.0f, ARROW_STATE_FADING},          // only the nearer is within reach
        {490.0f, 1199.0f, ARROW_STATE_FADING},         // only the far wall covers the point
        {300.0f, 900.0f, ARROW_STATE_FADING},          // neither reached: it lands
    };
    ZvPlayScene* scene = world.startStage(1);
    for (const Case& c : cases) {
        ZvArrow* arrow = ZvArrow::createArrow();
        // The arrow finds obstacles through its delegate, so the scene must be set before
        // shootOut, which tests a blocked shot within the call. That is why no frames are run
        // before the checks.
        arrow->setDelegate(scene);
        scene->getMapLayer()->addChild(arrow);
        arrow->shootOut(Vec2(340, 0), Vec2(340, c.y), 2500.0f, 0.0f, true);
        EXPECT_FLOAT_EQ(arrow->getCurPosZ(), c.stuckAt) << "aim y " << c.y;
        EXPECT_EQ(arrow->getCurState(), c.state) << "aim y " << c.y;
    }
}

// ---- hits -------------------------------------------------------------------------------------

TEST_F(ZvPlaySceneTest, HeadShotsDoubleTheDamageAndCount) {
    ZvPlayScene* scene = world.startStage(1);
    // Posts have 5000 hit points and do not move, so both outlast the hits and keep their scores
    // to be read.
    ZvRoleObj* bodyHit = world.addRole(kPost, Vec2(250, 300));
    ZvRoleObj* headHit = world.addRole(kPost, Vec2(400, 300));
    world.runFrames(1);
    ASSERT_EQ(headHit->getCurState(), ROLE_STATE_ACTIVE);

    // The last argument names the part that was hit: 0 the body, 1 the head, 2 the shield.
    scene->arrowOnRole(flyingArrow(scene, 100), bodyHit, 0);
    scene->arrowOnRole(flyingArrow(scene, 100), headHit, 1);
    // The damage is spread over 90 % to 110 %; a head hit doubles it, and the role scores what
    // it lost twice over.
    EXPECT_GE(bodyHit->getHitScore(), 90);
    EXPECT_LE(bodyHit->getHitScore(), 110);
    // A blow of 100 spreads to between 90 and 110, the head doubles it to between 180 and 220, and
    // the score counts that twice: 360 to 440.
    EXPECT_GE(headHit->getHitScore(), 2 * 180);
    EXPECT_LE(headHit->getHitScore(), 2 * 220);
    EXPECT_EQ(scene->getHeadShotCount(), 1);
    EXPECT_EQ(scene->getHitCount(), 2);

    scene->arrowOnRole(flyingArrow(scene, 100), bodyHit, 2);
    EXPECT_EQ(scene->getHitCount(), 2) << "a shield hit is no hit";
    // An upper bound is enough: another body hit would add at least 90 to a score of at least 90
    // and go past 110.
    EXPECT_LE(bodyHit->getHitScore(), 110);
}

TEST_F(ZvPlaySceneTest, BombRadiusShrinksWithDepth) {
    // Radius 100: at y 300 the view scale is about 0.545, at y 600 about 0.228.
    struct Case {
        float y;
        float dx;
        bool hit;
    };
    // The blast reaches the radius times the view scale. At height 300 that is about 54, so 40 is
    // hit and 70 is not; at 600 it is about 23, so 15 is hit and 30 is not.
    const Case cases[] = {{300, 40, true}, {300, 70, false}, {600, 15, true}, {600, 30, false}};
    ZvPlayScene* scene = world.startStage(1);
    for (const Case& c : cases) {
        ZvRoleObj* role = world.addRole(kPost, Vec2(200 + c.dx, c.y));
        // Gives the new role a frame to become active before the blast, as in the head shot test.
        world.runFrames(1);
        // The blast takes its centre from the bomb's node, so a bare sprite at the right place in
        // the map layer will do.
        lark::Sprite* bomb = lark::Sprite::create();
        bomb->setPosition(Vec2(200, c.y));
        scene->getMapLayer()->addChild(bomb);
        scene->onBombExplode(bomb, 100, 50);
        EXPECT_EQ(role->getHitScore() > 0, c.hit) << "y " << c.y << " dx " << c.dx;
        role->setCurPos(Vec2(-500, c.y));  // out of the way of the next blast
    }
}

TEST_F(ZvPlaySceneTest, ATrapHoldsTheFirstRoleOnlyAndASlowingAreaStays) {
    ZvPlayScene* scene = world.startStage(1);
    scene->plantTrapTo(Vec2(320, 300), ZvPropsInScene::TYPE_TRAP, 40, 60, 5);
    world.runSeconds(0.6f);  // a prop works once it has appeared
    // Both posts stand within the trap's reach, two points apart, when it next looks for a victim.
    // The one added first is caught, and the trap is gone before it can hold the second.
    ZvRoleObj* first = world.addRole(kPost, Vec2(320, 300));
    ZvRoleObj* second = world.addRole(kPost, Vec2(322, 300));
    world.runFrames(2);
    EXPECT_TRUE(scene->getProps().empty()) << "the trap is spent";
    EXPECT_NE(first->getRoleBuff(BUFF_TYPE_TRAP), nullptr);
    EXPECT_EQ(second->getRoleBuff(BUFF_TYPE_TRAP), nullptr);

    // The same spot with both posts still on it: the slowing area acts on all who stand there and
    // is not used up by the first.
    scene->plantTrapTo(Vec2(320, 300), ZvPropsInScene::TYPE_SLOWDOWN, 110, 20, 50);
    world.runSeconds(1.0f);
    EXPECT_EQ(scene->getProps().size(), 1u) << "the area stays while roles stand in it";
    EXPECT_NE(first->getRoleBuff(BUFF_TYPE_SLOWDOWN), nullptr);
    EXPECT_NE(second->getRoleBuff(BUFF_TYPE_SLOWDOWN), nullptr);
    world.runSeconds(20.0f);
    EXPECT_TRUE(scene->getProps().empty()) << "it lasts its lifetime";
}

TEST_F(ZvPlaySceneTest, ABagItemDraggedOntoTheFieldIsUsedThereAndCancelledOverTheBag) {
    // Set before the stage starts so that the bag shows it; a slot changed during a battle needs
    // updateBagItems, as in the tutorial test.
    ZvGameDatas::getInstance()->setInventorySlot(0, 103, 2);  // snare traps
    ZvPlayScene* scene = world.startStage(1);
    world.waitUntilReady();
    Vec2 slot;
    ASSERT_TRUE(scene->getBagSlotCentre(0, slot));

    scene->expandBagBox();
    world.runSeconds(0.6f);
    // Asked for again because the slot moves with the bag: the centre read before it opened is no
    // longer where the item lies.
    ASSERT_TRUE(scene->getBagSlotCentre(0, slot));
    world.touchDown(slot);
    // The item lifts only after the finger has rested on it for a moment; without this wait the
    // touch would still count as a tap.
    world.runSeconds(0.3f);
    // Ten points to the side is still over the bag, so the release cancels the drag.
    world.touchMove(slot + Vec2(-10, 0));
    world.touchUp(slot + Vec2(-10, 0));
    EXPECT_TRUE(scene->getProps().empty()) << "released over the bag: nothing used";

    world.runSeconds(0.6f);
    scene->expandBagBox();
    world.runSeconds(0.6f);
    ASSERT_TRUE(scene->getBagSlotCentre(0, slot));
    world.touchDown(slot);
    world.runSeconds(0.3f);
    world.touchMove(Vec2(300, 400));
    // Two moves show that the item lands where the finger is lifted and not where it first left
    // the bag.
    world.touchMove(Vec2(320, 300));
    world.touchUp(Vec2(320, 300));
    ASSERT_EQ(scene->getProps().size(), 1u);
    EXPECT_EQ(scene->getProps().front()->getPosition(), Vec2(320, 300));
    EXPECT_EQ(ZvGameDatas::getInstance()->getInventorySlot(0).count.getNum(), 1);
}

// Over the bag the lifted icon shows where the item is; over the field the target marker shows
// where it will land, and the icon is not drawn over it.
TEST_F(ZvPlaySceneTest, ADraggedItemShowsItsIconOverTheBagAndItsMarkerOverTheField) {
    Vec2 slot;
    ASSERT_TRUE(world.startWithBagOpen(kSnareTraps, 2, slot));
    ZvPlayScene* scene = world.scene();
    // The marker is one node that is shown and hidden, so this pointer serves for the whole test,
    // while the drag icon is asked for again at each step.
    const lark::Node* marker = scene->itemBag().getPropAimer();
    world.touchDown(slot);
    world.runSeconds(0.3f);
    ASSERT_NE(scene->getBagDragIcon(), nullptr);
    EXPECT_TRUE(scene->getBagDragIcon()->isVisible());
    EXPECT_FALSE(marker->isVisible());

    world.touchMove(Vec2(320, 300));
    world.runFrames(3);  // frames pass with the finger still
    EXPECT_FALSE(scene->getBagDragIcon()->isVisible()) << "no icon over the marker";
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->getPosition(), Vec2(320, 300));

    world.touchMove(slot);  // back before the bag has slid far
    world.runFrames(3);
    EXPECT_TRUE(scene->getBagDragIcon()->isVisible());
    EXPECT_FALSE(marker->isVisible());
    // Going out over the field does not commit the item: what counts is where the finger lifts,
    // here over the bag again.
    world.touchUp(slot);
    EXPECT_TRUE(scene->getProps().empty());
}

// A tap lets go long before the tooltip has faded in: it shows in full, then goes.
TEST_F(ZvPlaySceneTest, ATapOnABagItemShowsItsTooltipInFullForAMoment) {
    Vec2 slot;
    ASSERT_TRUE(world.startWithBagOpen(kSnareTraps, 2, slot));
    ZvPlayScene* scene = world.scene();
    const lark::Node* tooltip = scene->itemBag().getTooltip();
    world.touchDown(slot);
    world.touchUp(slot);
    world.runSeconds(0.4f);
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(tooltip->getOpacity(), 255);
    world.runSeconds(0.5f);
    // Keeps the opacity reached midway through the fade. A second hide that began a new fade from
    // 255 would show up as a higher value.
    const int fading = tooltip->getOpacity();
    ASSERT_LT(fading, 255);
    scene->collapseBagBox();  // hides the tooltip again, as a touch on the field does
    world.runFrames(2);
    EXPECT_LE(tooltip->getOpacity(), fading) << "a fading tooltip does not light up again";
    world.runSeconds(0.4f);
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_TRUE(scene->getProps().empty()) << "a tap uses nothing";
}

// A flick off the bag before the icon lifts, then a still finger: the item lands under it.
TEST_F(ZvPlaySceneTest, AnItemFlickedOffTheBagBeforeItLiftsLandsUnderTheFinger) {
    Vec2 slot;
    ASSERT_TRUE(world.startWithBagOpen(kSnareTraps, 2, slot));
    ZvPlayScene* scene = world.scene();
    world.touchDown(slot);
    // The finger leaves the bag before the hold time is over and then sends no more moves. When
    // the item lifts, its place must come from this last move and not from the touch's start.
    world.touchMove(Vec2(300, 350));
    world.runSeconds(0.3f);
    ASSERT_NE(scene->getBagDragIcon(), nullptr);
    EXPECT_FALSE(scene->getBagDragIcon()->isVisible());
    EXPECT_TRUE(scene->itemBag().getPropAimer()->isVisible());
    world.touchUp(Vec2(300, 350));
    ASSERT_EQ(scene->getProps().size(), 1u);
    EXPECT_EQ(scene->getProps().front()->getPosition(), Vec2(300, 350));
}

// ---- the map ----------------------------------------------------------------------------------

TEST_F(ZvPlaySceneTest, TheMapFileGivesTheFieldItsObstaclesAndValues) {
    ZvPlayScene* scene = world.startStage(1);
    // fx_field.xml: a plain object (read, then dropped), an unknown type (skipped) and three
    // obstacles, which also join the collidables.
    EXPECT_FLOAT_EQ(scene->getHorizon(), 640.0f);
    EXPECT_EQ(scene->getSpawnRange(), Vec2(300, 340));
    ASSERT_EQ(scene->getSceneObjects().size(), 3u);
    std::vector<int> depths;
    for (ZvBlendNode* node : scene->getCollidables()) {
        depths.push_back(node->depthZ);
    }
    // In the order of the map file, not sorted by depth. Whoever looks for the nearest obstacle
    // has to compare depths and cannot take the first match.
    EXPECT_EQ(depths, (std::vector<int>{1200, 1000, 240}));
}

constexpr int kOtherSheetRaider = 3;  // wears en_runner, the raider en_raider

bool wearsOtherSheet(const ZvRoleObj* role) {
    return role->getRoleData()->role_id == kOtherSheetRaider;
}

// Stage 22 brings two raiders, 2 s apart, then, 9 s after the second, one wearing the other
// sheet; free shoot's first level brings a raider, its second (and last) the other sheet.
TEST_F(ZvPlaySceneTest, ARaidersSheetIsAskedForAheadAndUnloadedOnceNoneStillToComeWearsIt) {
    // -1 stands for free shoot, which has no stage id.
    for (int stageId : {22, -1}) {
        SCOPED_TRACE(stageId < 0 ? "free shoot" : "stage 22");
        // Forgets the sheets of the previous pass, which would otherwise make the two checks on
        // what the start asks for meaningless.
        ZvGameShared::getInstance()->clearGameResFile();
        ZvPlayScene* scene = stageId < 0 ? world.startFree() : world.startStage(stageId);
        // A reference to the live set, so each contains below sees what is loaded at that moment.
        const std::set<std::string>& loaded = ZvGameShared::getInstance()->getGameResFiles();
        EXPECT_TRUE(loaded.contains("en_raider.plist")) << "the first raider is due at once";
        EXPECT_FALSE(loaded.contains("en_runner.plist")) << "its raider is due in 7 s or more";

        // Every raider falls as soon as it stands on the field.
        bool otherRaiderCame = false;
        bool otherSheetBeforeItsRaider = false;
        bool raiderSheetUnloaded = false;
        for (int frame = 0; frame < 60 * 40 && scene->getCurState() == PLAY_STATE_PLAYING;
             ++frame) {
            // Noted before the frame runs. A sheet loaded in the very frame its raider appears
            // then counts as too late.
            const bool sheetBefore = loaded.contains("en_runner.plist");
            world.runFrames(1);
            for (ZvRoleObj* role : scene->getRoles()) {
                // Looks only at the frame in which the first such raider appears. By then the
                // plain raiders have all fallen, so their sheet must already be gone.
                if (wearsOtherSheet(role) && !otherRaiderCame) {
                    otherRaiderCame = true;
                    otherSheetBeforeItsRaider = sheetBefore;
                    raiderSheetUnloaded = !loaded.contains("en_raider.plist");
                }
                if (role->getCurState() == ROLE_STATE_ACTIVE) {
                    scene->roleGetDamage(role, blow(1000), Vec2(0, 50), 0);
                }
            }
        }
        ASSERT_TRUE(otherRaiderCame);
        EXPECT_TRUE(otherSheetBeforeItsRaider) << "asked for a frame or more before it came";
        EXPECT_TRUE(raiderSheetUnloaded) << "no raider on the field or still to come wears it";
        EXPECT_EQ(scene->getCurState(), PLAY_STATE_OVER);
    }
}

TEST_F(ZvPlaySceneTest, ASheetStaysWhileARaiderOnTheFieldOrALaterFreeLevelMayWearIt) {
    // Stage 0 brings only raiders; free shoot's second level the other sheet.
    for (int stageId : {0, -1}) {
        SCOPED_TRACE(stageId < 0 ? "free shoot" : "stage 0");
        ZvPlayScene* scene = stageId < 0 ? world.startFree() : world.startStage(stageId);
        const std::set<std::string>& loaded = ZvGameShared::getInstance()->getGameResFiles();
        // Put on the field by hand: none of stage 0's waves would bring it, so only its presence
        // there can keep its sheet loaded.
        ZvRoleObj* extra = world.addRole(kOtherSheetRaider, Vec2(320, 700));
        ASSERT_TRUE(extra);
        world.runSeconds(2.0f);
        EXPECT_TRUE(loaded.contains("en_runner.plist")) << "worn on the field";
        scene->roleGetDamage(extra, blow(1000), Vec2(0, 50), 0);
        // Waits until the felled raider has left the field, since its sheet is in use for as long
        // as it is drawn there.
        for (int frame = 0; frame < 600 && std::any_of(scene->getRoles().begin(),
                                                       scene->getRoles().end(), wearsOtherSheet);
             ++frame) {
            world.runFrames(1);
        }
        world.runSeconds(1.1f);
        // One check for both passes: in stage 0 the sheet must be gone, in free shoot it must
        // still be loaded.
        EXPECT_EQ(loaded.contains("en_runner.plist"), stageId < 0)
            << "free shoot keeps what its later levels may bring";
    }
}

TEST_F(ZvPlaySceneTest, MapSheetsFollowThePreloadsOfTheLastMapThatNamesThem) {
    ZvPlayScene* scene = world.startStage(1);
    using Sheets = std::set<std::string>;
    // A reference, so it follows each loadSceneInfo below without being fetched again.
    const Sheets& loaded = ZvGameShared::getInstance()->getMapResFiles();

    scene->loadSceneInfo("fx_sheets_a.xml");
    EXPECT_EQ(loaded, (Sheets{"fx_sheet_a.plist", "fx_sheet_b.plist"}));
    EXPECT_FLOAT_EQ(scene->getHorizon(), 700.0f);
    // The horizon is also kept in the shared data, and loading a map has to set both to the same
    // value.
    EXPECT_FLOAT_EQ(ZvGameShared::getInstance()->groundY, 700.0f);

    scene->loadSceneInfo("fx_sheets_b.xml");
    EXPECT_EQ(loaded, (Sheets{"fx_sheet_b.plist"})) << "a sheet no longer named is unloaded";
    EXPECT_EQ(scene->getSpawnRange(), Vec2(300, 340)) << "an empty key changes nothing";
    EXPECT_FLOAT_EQ(scene->getHorizon(), 700.0f) << "an absent key keeps its value";

    scene->loadSceneInfo("fx_field.xml");
    EXPECT_EQ(loaded, (Sheets{"fx_sheet_b.plist"})) << "a map without preloads keeps the sheets";

    scene->loadSceneInfo("no_such_map.xml");
    // A map that cannot be read leaves no obstacles of the earlier one behind, while the sheets
    // stay and the horizon reads 640, as after fx_field.xml.
    EXPECT_TRUE(scene->getSceneObjects().empty());
    EXPECT_FLOAT_EQ(scene->getHorizon(), 640.0f);
    EXPECT_EQ(loaded, (Sheets{"fx_sheet_b.plist"}));
}

// ---- tutorials --------------------------------------------------------------------------------

TEST_F(ZvPlaySceneTest, EachTutorialIsShownOnce) {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // Marks both tutorials as not yet seen, before the stage starts and looks at the flags.
    datas->setIsTechAim(false);
    datas->setIsTechProps(false);
    ZvPlayScene* scene = world.startStage(1);
    world.runSeconds(1.1f);
    ASSERT_TRUE(scene->hasTechLayer()) << "the aim tutorial opens at the first tick";
    // The flag is set when the tutorial opens, not when it is closed, so a tutorial cut short does
    // not come back either.
    EXPECT_TRUE(datas->getIsTechAim());
    world.touchDown(Vec2(320, 600));
    world.touchUp(Vec2(320, 600));
    world.runSeconds(0.5f);
    EXPECT_FALSE(scene->hasTechLayer());

    scene->expandBagBox();
    world.runSeconds(0.6f);
    EXPECT_FALSE(scene->hasTechLayer()) << "an empty bag leaves the props tutorial pending";
    EXPECT_FALSE(datas->getIsTechProps());

    // Puts an item in the bag during the battle and refreshes the bag from the saved data. The bag
    // is then closed and opened again, because the props tutorial is considered when it opens.
    datas->setInventorySlot(0, 101, 1);
    scene->updateBagItems();
    scene->collapseBagBox();
    world.runSeconds(0.6f);
    scene->expandBagBox();
    world.runSeconds(0.6f);
    ASSERT_TRUE(scene->hasTechLayer()) << "the bag opened with an item in it";
    EXPECT_TRUE(datas->getIsTechProps());
    // With a tutorial showing, the back key closes that tutorial.
    scene->backKeyPressed();
    world.runSeconds(0.5f);
    EXPECT_FALSE(scene->hasTechLayer());

    scene->collapseBagBox();
    world.runSeconds(0.6f);
    scene->expandBagBox();
    // Restarts while the bag is still sliding open. The 4 s that follow go past both the first
    // tick and the end of that slide, the two moments that could open a tutorial again.
    scene->restartGame();
    world.runSeconds(4.0f);
    EXPECT_FALSE(scene->hasTechLayer()) << "neither comes back";
}

}  // namespace
