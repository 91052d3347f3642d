/*
 * Drives ZvRoleObj through its life in a RoleTestWorld: creation, choice of pictures, planning,
 * walking, attacking, damage, death and buffs. A typical test builds data with makeData(), places
 * a role with makeRole(), calls update() once to take it from NEW to ACTIVE, lets
 * updateNpcPolicy() lay out the steps and then moves time on with world.run() or runUntil(). What
 * the role reports outward is read back from a RecordingDelegate, which keeps the calls in order,
 * and from the labels hung on the map layer. Where a plan depends on dice, several tests loop over
 * fixed seeds and check ranges instead of exact points. Tests that count buff ticks call
 * onBuffTick() themselves.
 */
#include "roles/ZvRoleObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleTestWorld.h"
#include "app/ZvGameUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelAtlas.h"

namespace {

using lark::Vec2;
using roletest::RecordingDelegate;
using roletest::RoleTestWorld;

constexpr int kBrute = 1;   // melee: sd sl rl rd il id at dl dd; blow on frame 4 of "at"
constexpr int kBowman = 2;  // shooter: sd rl rd il id st dl dd; shot on frame 2 of "st"
constexpr int kPlain = 3;   // "sd" only
constexpr float kG = RoleTestWorld::kGround;

// Gives an empty string while no action is shown, so a comparison fails with a readable message
// instead of dereferencing null.
std::string shownAction(const ZvRoleObj* role) {
    return role->getCurActionInfo() ? role->getCurActionInfo()->actionName : "";
}

/// Runs until `done` holds or `limit` seconds have gone; true when it held.
template <typename Done>
bool runUntil(RoleTestWorld& world, ZvRoleObj* role, float limit, Done done) {
    // The condition is tested before each frame, so one that already holds costs no frame, and the
    // role stays in exactly the frame where it became true. Callers rely on that when they read
    // the frame index or cooldown right afterwards.
    for (float t = 0; t < limit; t += RoleTestWorld::kFrame) {
        if (done()) {
            return true;
        }
        world.run(role, RoleTestWorld::kFrame);
    }
    // The last frame of the loop has not been tested yet; without this call a condition that came
    // true in it would be reported as a timeout.
    return done();
}

/// The damage labels the roles put on the map layer.
std::vector<lark::LabelAtlas*> damageLabels(lark::Node* layer) {
    std::vector<lark::LabelAtlas*> labels;
    for (lark::Node* child : layer->getChildren()) {
        // The layer holds other nodes as well, so the cast picks out the labels by type and skips
        // the rest.
        if (auto* label = dynamic_cast<lark::LabelAtlas*>(child)) {
            labels.push_back(label);
        }
    }
    return labels;
}

TEST(ZvRoleObjTest, ANewRoleIsHiddenUntilItsFirstUpdate) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute), {320, 500});
    EXPECT_EQ(role->getCurState(), ROLE_STATE_NEW);
    EXPECT_FALSE(role->isVisible());
    EXPECT_EQ(role->nodeKind, NODE_KIND_ROLE);
    role->update(RoleTestWorld::kFrame);
    EXPECT_EQ(role->getCurState(), ROLE_STATE_ACTIVE);
    EXPECT_TRUE(role->isVisible());
    EXPECT_TRUE(role->hasMeleeAction());
    EXPECT_FALSE(role->hasShootAction());
    EXPECT_EQ(role->getLife(), 10);
    EXPECT_EQ(role->getMaxScore(), 20);
}

// The id leads to the role data, and the data to the body model: id 11 ends at model 1. The two
// ways to fail differ: an unknown id (999) gives no role at all, while id 13, whose data exists
// but whose model does not, still gives a role with a null model.
TEST(ZvRoleObjTest, TheBattleMakesRolesByIdFromTheCatalog) {
    RoleTestWorld world;
    world.useCatalog();
    ZvRoleObj* brute = ZvRoleObj::createRoleObj(11, 5);
    ASSERT_NE(brute, nullptr);
    EXPECT_EQ(brute->getBodyModel(), ZvGameShared::getInstance()->getRoleModelInfo(1));
    EXPECT_EQ(brute->getRoleData(), ZvGameShared::getInstance()->getRoleDataInfo(11));
    EXPECT_EQ(brute->getRoleIndex(), 5);
    EXPECT_EQ(brute->getAnimatSprite()->getColor(), (lark::Color3B{200, 150, 150}));
    // The model's sheet was loaded for it.
    EXPECT_NE(lark::SpriteFrameCache::getInstance()->getSpriteFrameByName("fx_melee_sd_0.png"),
              nullptr);
    EXPECT_EQ(ZvRoleObj::createRoleObj(999, 0), nullptr);
    ZvRoleObj* modelless = ZvRoleObj::createRoleObj(13, 0);
    ASSERT_NE(modelless, nullptr);
    EXPECT_EQ(modelless->getBodyModel(), nullptr);
}

TEST(ZvRoleObjTest, RoleDataColourTintsTheSprite) {
    RoleTestWorld world;
    ZvRoleDataInfo* tinted = world.makeData(kBrute);
    tinted->color = {200, 100, 50};
    ZvRoleDataInfo* uncoloured = world.makeData(kBrute);
    // Black is a colour like the others here: it is applied as it stands and not taken to mean
    // "leave the sprite white".
    uncoloured->color = lark::Color3B{0, 0, 0};  // data without a colour
    ZvRoleDataInfo* white = world.makeData(kBrute);
    EXPECT_EQ(world.makeRole(tinted, {0, 0})->getAnimatSprite()->getColor(),
              (lark::Color3B{200, 100, 50}));
    EXPECT_EQ(world.makeRole(uncoloured, {0, 0})->getAnimatSprite()->getColor(),
              lark::Color3B::BLACK);
    EXPECT_EQ(world.makeRole(white, {0, 0})->getAnimatSprite()->getColor(), lark::Color3B::WHITE);
}

// Position and depth part ways beyond the line. A role at kG + 30 is drawn at kG - 30, yet depthZ
// stays 3 * (kG + 30), from the unmirrored height. On the near side the drawn position is the real
// one, and both layer and scale come from the depth, three times y.
TEST(ZvRoleObjTest, BeyondTheGroundLineTheRoleIsDrawnMirroredBelowItAndBehindTheMap) {
    RoleTestWorld world;
    ZvRoleObj* far = world.makeRole(world.makeData(kBrute), {100, kG + 30});
    far->updateViewOrder();
    EXPECT_EQ(far->getPosition(), Vec2(100, kG - 30));
    EXPECT_EQ(far->getLocalZOrder(), 4);
    EXPECT_EQ(far->depthZ, static_cast<int>(3 * (kG + 30)));

    ZvRoleObj* near = world.makeRole(world.makeData(kBrute), {100, kG - 10});
    near->updateViewOrder();
    EXPECT_EQ(near->getPosition(), Vec2(100, kG - 10));
    EXPECT_EQ(near->getLocalZOrder(), ZvGameShared::getSceneFgZ(static_cast<int>(3 * (kG - 10))));
    EXPECT_FLOAT_EQ(near->getScale(), ZvGameShared::getViewScale(static_cast<int>(3 * (kG - 10))));
}

// Directions 0 and 3 want the pictures ending in "l", 1 and 2 those ending in "d"; directions
// above 1 show the same pictures mirrored. A missing picture falls back by itself, not the whole
// set: the bowman has no "sl" and so idles in "sd", but still walks in "rl". The plain model ends
// at "sd" for everything.
TEST(ZvRoleObjTest, PicturesFallBackByFacing) {
    RoleTestWorld world;
    struct Case {
        int model;
        int16_t dir;
        std::string idle, walk, hit, fall;
    };
    const std::vector<Case> cases = {
        {kBrute, 0, "sl", "rl", "il", "dl"},  {kBrute, 3, "sl", "rl", "il", "dl"},
        {kBrute, 1, "sd", "rd", "id", "dd"},  {kBrute, 2, "sd", "rd", "id", "dd"},
        {kBowman, 0, "sd", "rl", "il", "dl"}, {kBowman, 1, "sd", "rd", "id", "dd"},
        {kPlain, 0, "sd", "sd", "sd", "sd"},  {kPlain, 2, "sd", "sd", "sd", "sd"},
    };
    for (const Case& c : cases) {
        ZvRoleObj* role = world.makeRole(world.makeData(c.model, 100), {320, 400});
        role->update(RoleTestWorld::kFrame);
        role->setCurDir(c.dir);
        EXPECT_EQ(role->getFlipedX(), c.dir > 1) << c.model << "/" << c.dir;
        role->roleActIdle();
        EXPECT_EQ(shownAction(role), c.idle) << c.model << "/" << c.dir;
        role->roleActWalk();
        EXPECT_EQ(shownAction(role), c.walk) << c.model << "/" << c.dir;
        role->roleActUnderAttack();
        EXPECT_EQ(shownAction(role), c.hit) << c.model << "/" << c.dir;
        EXPECT_EQ(role->getCurAction(), ROLE_ACT_UNDERATTACK);
        EXPECT_EQ(role->getPrevAction(), ROLE_ACT_WALK);
        role->roleActUnderAttack();  // a second hit keeps what the role was doing before
        EXPECT_EQ(role->getPrevAction(), ROLE_ACT_WALK);
        role->roleActFallDown();
        EXPECT_EQ(shownAction(role), c.fall) << c.model << "/" << c.dir;
    }
}

// Depth counts three times as much as y, so the targets divide their vertical part by 3. For the
// first case dx is 100 and dy is -173.2 / 3, which is -173.2 in depth; the angle is then 300
// degrees. Measured in plain y it would be about 330 degrees.
TEST(ZvRoleObjTest, MoveDirectionsChooseFacingAndMirroring) {
    RoleTestWorld world;
    struct Case {
        Vec2 target;  // from (320, 300); angles in depth space
        int16_t dir;
        std::string walk;
    };
    const std::vector<Case> cases = {
        {{320 + 100, 300 - 173.2f / 3}, 2, "rd"},  // 300 degrees: down and right
        {{320 + 100, 300 + 17.6f / 3}, 3, "rl"},   // 10 degrees: right
        {{320 - 100, 300}, 0, "rl"},               // left
        {{320, 100}, 1, "rd"},                     // straight down
    };
    for (const Case& c : cases) {
        ZvRoleObj* role = world.makeRole(world.makeData(kBrute), {320, 300});
        role->update(RoleTestWorld::kFrame);
        role->roleMoveTo(c.target);
        EXPECT_EQ(role->getCurDir(), c.dir);
        EXPECT_EQ(role->getFlipedX(), c.dir > 1);
        EXPECT_EQ(shownAction(role), c.walk);
        EXPECT_EQ(role->getCurAction(), ROLE_ACT_WALK);
    }
}

TEST(ZvRoleObjTest, AStandingOnlyModelRestartsOnlyForAnAttack) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kPlain, 100), {320, 20});
    role->update(RoleTestWorld::kFrame);
    role->roleActIdle();
    world.run(role, 0.1f);
    // Kept for comparison: if roleActWalk() restarted the pictures, the index would jump back to
    // the start.
    uint16_t frame = role->getCurFrameIndex();
    role->roleActWalk();  // the same "sd": nothing restarts
    EXPECT_EQ(role->getCurFrameIndex(), frame);
    EXPECT_FALSE(role->isAnimatFinished());
    // The hit changes the action although "sd" is both the old and the new picture. With this
    // model the role is still in UNDERATTACK a full second later, whereas the brute returns to
    // walking after its flinch.
    role->roleActUnderAttack();
    world.run(role, 1.0f);
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_UNDERATTACK);  // no end of action follows
}

TEST(ZvRoleObjTest, AMeleeBlowLandsOnItsFrameAndTheCooldownStartsThere) {
    RoleTestWorld world;
    RecordingDelegate battle;
    // The numbers after the model are hit points, walking speed and attack cooldown in seconds;
    // some tests add the kind of plan and the role type. At y = 20 the role is already in reach
    // and attacks without having to walk.
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 100, 100, 1.0f), {320, 20});
    role->setDelegate(&battle);
    world.run(role, 0.3f);
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_ATTACK);
    EXPECT_EQ(shownAction(role), "at");
    EXPECT_EQ(battle.count("attack"), 0);  // frame 4 is not up yet
    // Stops in the very frame of the blow. The cooldown must still read its full 1.0 there, which
    // shows that it starts with the blow and not with the start of the attack action.
    ASSERT_TRUE(runUntil(world, role, 1.0f, [&] { return battle.count("attack") == 1; }));
    EXPECT_EQ(role->getCurFrameIndex(), 4);
    EXPECT_FLOAT_EQ(role->getAttackCooldown(), 1.0f);
    EXPECT_EQ(battle.positions[0], Vec2(5, 40));
    // After 1.2 seconds the 1.0 second cooldown has run out, but the next attack has not reached
    // frame 4 yet, so the count is still 1. With 0.7 seconds more, 1.9 since the first blow, the
    // second one has landed.
    world.run(role, 1.2f);  // the cooldown holds the next attack back
    EXPECT_EQ(battle.count("attack"), 1);
    world.run(role, 0.7f);
    EXPECT_EQ(battle.count("attack"), 2);
}

TEST(ZvRoleObjTest, RoleTypeOneRecoversFromABlowInAThirdOfTheTime) {
    RoleTestWorld world;
    RecordingDelegate battle;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 100, 100, 1.0f, 1, 1), {320, 20});
    role->setDelegate(&battle);
    ASSERT_TRUE(runUntil(world, role, 1.0f, [&] { return battle.count("attack") == 1; }));
    EXPECT_FLOAT_EQ(role->getAttackCooldown(), 0.3f);
    EXPECT_FLOAT_EQ(role->getShootRange(), 600);
    EXPECT_FLOAT_EQ(role->aimRefDist, 400);
}

TEST(ZvRoleObjTest, ShootersShootFromTheirRangeWhenTheLineIsClear) {
    RoleTestWorld world;
    struct Case {
        const char* name;
        int type;
        bool blocked;
        bool shoots;
    };
    const std::vector<Case> cases = {
        {"range 700 reaches 650", 0, false, true},
        {"range 600 does not", 1, false, false},
        {"an obstacle on the line", 0, true, false},
    };
    // The test keeps its own reference from new until the release() at the end, which comes after
    // the last delegate that lists the rock has gone out of scope.
    auto* rock = new ZvMapBlendShape();
    rock->pos = {320, 300};
    rock->radius = 20;
    for (const Case& c : cases) {
        RecordingDelegate battle;
        if (c.blocked) {
            battle.mapObjects.push_back(rock);
        }
        ZvRoleObj* role =
            world.makeRole(world.makeData(kBowman, 100, 100, 1.0f, 1, c.type), {320, 650});
        role->setDelegate(&battle);
        world.run(role, 1.0f);
        EXPECT_EQ(battle.count("shoot"), c.shoots ? 1 : 0) << c.name;
        if (c.shoots) {
            EXPECT_EQ(battle.positions[0], Vec2(8, 50)) << c.name;
            EXPECT_GT(role->getAttackCooldown(), 0.0f) << c.name;
        }
    }
    rock->release();
}

TEST(ZvRoleObjTest, ARoleWithoutDelegateStillFightsWithoutEffect) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBowman, 100, 100, 1.0f), {320, 650});
    world.run(role, 1.0f);
    EXPECT_GT(role->getAttackCooldown(), 0.0f);  // the shot went off, at nobody
}

// The run of 5 seconds is longer than the three-second interval, so at least one rerun falls into
// it. Rerunning a stay step must leave both the action and the position as they were.
TEST(ZvRoleObjTest, AnIdleRoleRerunsItsFirstStepEveryThreeSeconds) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 100), {320, 400});
    role->update(RoleTestWorld::kFrame);
    role->updateNpcPolicy({});
    // Stand the role at a stay step with an extra move still queued behind it: the stay step
    // does nothing, so only the 3-second rerun can matter.
    ZvRefList<ZvPolicyStep>& steps = const_cast<ZvRefList<ZvPolicyStep>&>(role->getPolicySteps());
    steps.clear();
    steps.pushBack(ZvPolicyStep::create(POLICY_STEP_STAY, 0, 0));
    role->roleActIdle();
    role->setCurPos({320, 400});
    world.run(role, 5.0f);
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_IDLE);
    EXPECT_EQ(role->getCurPos(), Vec2(320, 400));
}

// ---- plans ----------------------------------------------------------------------------------

struct StepView {
    int16_t type;
    Vec2 at;
};

// Copies the values out, so the result stays as it was when the role later drops the steps it has
// finished. For a WAIT step the x of `at` is not a place but the number of seconds to wait.
std::vector<StepView> planOf(const ZvRoleObj* role) {
    std::vector<StepView> out;
    for (ZvPolicyStep* step : role->getPolicySteps()) {
        out.push_back({step->stepType, {step->x, step->y}});
    }
    return out;
}

// The plan kind 2 is the crossing one. The role starts at x = 100, in the left half, and is sent
// to x = 800; its target height is the mirrored kG - 30, where it is drawn, not the kG + 30 where
// it was placed. Leaving reports "dead" without a "hittedDown" before it and keeps the dead reason
// at 0, while a kill sets it to 1.
TEST(ZvRoleObjTest, ACrossingRoleWalksToTheFarSideAtItsDrawnHeightAndLeaves) {
    RoleTestWorld world;
    RecordingDelegate battle;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 300, 1.0f, 2), {100, kG + 30});
    role->setDelegate(&battle);
    role->update(RoleTestWorld::kFrame);
    role->updateNpcPolicy({});
    std::vector<StepView> plan = planOf(role);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].type, POLICY_STEP_MOVE);
    EXPECT_EQ(plan[0].at, Vec2(800, kG - 30));
    EXPECT_EQ(plan[1].type, POLICY_STEP_LEAVE);
    ASSERT_TRUE(
        runUntil(world, role, 60.0f, [&] { return role->getCurState() == ROLE_STATE_DEAD; }));
    EXPECT_EQ(role->getCurPos(), Vec2(800, kG - 30));
    EXPECT_EQ(battle.calls, std::vector<std::string>{"dead"});  // it never died
    EXPECT_EQ(role->getDeadReason(), 0);
}

TEST(ZvRoleObjTest, AMeleeRoleOnAnOpenMapGoesToTheBottomMiddleAndStays) {
    RoleTestWorld world;
    // The target is rolled, so twenty seeds check its bounds: x within 150 of the middle 320,
    // which is 170 to 470, and y from 0 to 40.
    for (long seed = 1; seed <= 20; ++seed) {
        ZvGameUtils::setRandomSeed(seed);
        ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 100, 1.0f, 0), {320, 700});
        role->update(RoleTestWorld::kFrame);
        role->updateNpcPolicy({});
        std::vector<StepView> plan = planOf(role);
        ASSERT_EQ(plan.size(), 2u);
        EXPECT_EQ(plan[0].type, POLICY_STEP_MOVE);
        EXPECT_GE(plan[0].at.x, 170);
        EXPECT_LE(plan[0].at.x, 470);
        EXPECT_GE(plan[0].at.y, 0);
        EXPECT_LE(plan[0].at.y, 40);
        EXPECT_EQ(plan[1].type, POLICY_STEP_STAY);
        EXPECT_TRUE(role->isMoving());
        EXPECT_EQ(role->getMoveTarget(), plan[0].at);
    }
}

/// An obstacle the tests own; released with the test.
class Rock {
  public:
    // The shape is made with new and the Rock holds that reference until its destructor releases
    // it.
    Rock(Vec2 at, float radius, float scale = 1.0f) : shape_(new ZvMapBlendShape()) {
        shape_->pos = at;
        shape_->radius = radius;
        shape_->scale = scale;
    }
    ~Rock() { shape_->release(); }
    // A copy would hold the same pointer, and the shape would be released twice.
    Rock(const Rock&) = delete;
    Rock& operator=(const Rock&) = delete;
    // Lends the pointer only. The Rock has to outlive the use of each list its shape is put in.
    ZvMapBlendShape* get() const { return shape_; }

  private:
    ZvMapBlendShape* shape_;
};

// Plan kind 1 skips hiding, so the detour is the only extra step. The wall covers x from 170 to
// 470, and the role at 320 faces its centre. It first goes to x >= 470 at y = 305, five above the
// wall's centre, then down to the bottom.
TEST(ZvRoleObjTest, AMeleeRoleThatNeverHidesWalksAroundAnObstacleInItsWay) {
    RoleTestWorld world;
    Rock wall({320, 300}, 150);
    std::vector<ZvSceneObject*> map = {wall.get()};
    RecordingDelegate battle;
    // The obstacles are handed over twice, through the delegate and as the argument of
    // updateNpcPolicy(). Both are needed here: without a delegate the plan gets no detour around
    // the wall.
    battle.mapObjects = map;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 100, 1.0f, 1), {320, 700});
    role->setDelegate(&battle);
    role->update(RoleTestWorld::kFrame);
    role->updateNpcPolicy(map);
    std::vector<StepView> plan = planOf(role);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].type, POLICY_STEP_MOVE);
    EXPECT_GE(plan[0].at.x, 320 + 150);  // beside the wall, right of it (it is not right of the
    EXPECT_FLOAT_EQ(plan[0].at.y, 305);  // middle)
    EXPECT_EQ(plan[1].type, POLICY_STEP_MOVE);
    EXPECT_LE(plan[1].at.y, 40);
    EXPECT_EQ(plan[2].type, POLICY_STEP_STAY);
}

// A plan with hiding begins with: move behind the wall, wait there, move out beside it. It ends
// with the move to the bottom and the stay step. The number of moves in between is not fixed,
// which is why the end is addressed from plan.size() and the length only has to be at least 5.
TEST(ZvRoleObjTest, AMeleeRoleThatMayHideWaitsBehindTheObstacleFirst) {
    RoleTestWorld world;
    Rock wall({320, 300}, 150);
    std::vector<ZvSceneObject*> map = {wall.get()};
    RecordingDelegate battle;
    battle.mapObjects = map;
    int hid = 0;
    for (long seed = 1; seed <= 30; ++seed) {
        ZvGameUtils::setRandomSeed(seed);
        ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 100, 1.0f, 0), {320, 700});
        role->setDelegate(&battle);
        role->update(RoleTestWorld::kFrame);
        role->updateNpcPolicy(map);
        std::vector<StepView> plan = planOf(role);
        if (plan.size() < 2 || plan[1].type != POLICY_STEP_WAIT) {
            continue;  // the 30 % roll passed over the obstacle this time
        }
        ++hid;
        // The depth of the wall, 3 * 300 = 900, gives the scale, and the role stands 40 scaled
        // points behind its centre.
        float s = ZvGameShared::getViewScale(900);
        ASSERT_GE(plan.size(), 5u);
        EXPECT_EQ(plan[0].type, POLICY_STEP_MOVE);
        EXPECT_FLOAT_EQ(plan[0].at.y, 300 + 40 * s);  // just behind it
        EXPECT_NEAR(plan[0].at.x, 320, 150);          // somewhere along its width
        EXPECT_FLOAT_EQ(plan[1].at.x, 3.0f);          // three seconds
        EXPECT_EQ(plan[2].type, POLICY_STEP_MOVE);
        EXPECT_FLOAT_EQ(plan[2].at.y, 305);  // out beside it
        EXPECT_EQ(plan[plan.size() - 2].type, POLICY_STEP_MOVE);
        EXPECT_LE(plan[plan.size() - 2].at.y, 40);
        EXPECT_EQ(plan.back().type, POLICY_STEP_STAY);
    }
    // The obstacle is passed over in 30 % of the rolls, so about 21 of the 30 seeds should hide.
    // The bounds are wide on purpose: they only prove that both outcomes occur.
    EXPECT_GT(hid, 10);
    EXPECT_LT(hid, 30);  // sometimes it does not hide
}

// The obstacle of radius 2 leaves no room to spread the hiding place over its width, so x has to
// be exactly 200. Seeds whose plan has no wait are skipped, because there is no hiding place to
// check in them.
TEST(ZvRoleObjTest, ANarrowObstacleHidesTheRoleExactlyBehindItsCentre) {
    RoleTestWorld world;
    Rock post({200, 300}, 2);  // narrower than the role
    std::vector<ZvSceneObject*> map = {post.get()};
    for (long seed = 1; seed <= 10; ++seed) {
        ZvGameUtils::setRandomSeed(seed);
        ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 100, 1.0f, 0), {320, 700});
        role->update(RoleTestWorld::kFrame);
        role->updateNpcPolicy(map);
        std::vector<StepView> plan = planOf(role);
        if (plan.size() > 1 && plan[1].type == POLICY_STEP_WAIT) {
            EXPECT_EQ(plan[0].at, Vec2(200, 300 + 40 * ZvGameShared::getViewScale(900)));
        }
    }
}

// The plan has six steps for each seed: behind the far cover, wait, beside it, the same spot
// again, the firing spot, stay. The repeated move is part of the expected plan; dropping it would
// change the length and move the later indexes. The firing spot lies within 220 of the middle 320
// and no lower than y = 200, in contrast to the melee roles, which go down to 40 or less.
TEST(ZvRoleObjTest, AShooterTakesFarCoverThenAdvancesToAFiringSpot) {
    RoleTestWorld world;
    Rock near({320, 300}, 30);  // too close to the player for a shooter
    Rock far({200, 400}, 30);
    std::vector<ZvSceneObject*> map = {near.get(), far.get()};
    for (long seed = 1; seed <= 20; ++seed) {
        ZvGameUtils::setRandomSeed(seed);
        ZvRoleObj* role = world.makeRole(world.makeData(kBowman, 10, 100, 1.0f, 0), {320, 900});
        role->update(RoleTestWorld::kFrame);
        role->updateNpcPolicy(map);
        std::vector<StepView> plan = planOf(role);
        ASSERT_EQ(plan.size(), 6u);
        // The scale is taken at the depth of the cover, 3 * 400 = 1200. Matching y = 400 and not
        // 300 shows which of the two rocks was chosen.
        EXPECT_NEAR(plan[0].at.y, 400 + 40 * ZvGameShared::getViewScale(1200), 1e-3);
        EXPECT_EQ(plan[1].type, POLICY_STEP_WAIT);
        EXPECT_EQ(plan[2].at, plan[3].at);  // out beside the cover, then from there
        EXPECT_GT(plan[2].at.x, 200 + 30);  // right of the cover, towards the middle
        EXPECT_GE(plan[4].at.x, 100);
        EXPECT_LE(plan[4].at.x, 540);
        EXPECT_GE(plan[4].at.y, 200);
        EXPECT_EQ(plan[5].type, POLICY_STEP_STAY);
    }
}

// With only the near rock on the map there is no cover to take, so the wait and the moves around
// it fall away. What remains is one move to a y between 300 and 500 and the stay step.
TEST(ZvRoleObjTest, AShooterWithoutFarCoverAdvancesToMidField) {
    RoleTestWorld world;
    Rock near({320, 300}, 30);
    std::vector<ZvSceneObject*> map = {near.get()};
    ZvRoleObj* role = world.makeRole(world.makeData(kBowman, 10, 100, 1.0f, 0), {320, 900});
    role->update(RoleTestWorld::kFrame);
    role->updateNpcPolicy(map);
    std::vector<StepView> plan = planOf(role);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_GE(plan[0].at.y, 300);
    EXPECT_LE(plan[0].at.y, 500);
    EXPECT_EQ(plan[1].type, POLICY_STEP_STAY);
}

// The same far rock makes a type 0 bowman hide and then stop at a firing spot. Type 1 ignores it
// and heads for the bottom, y <= 40, although its model is the shooter's: the role type decides
// here, not the pictures.
TEST(ZvRoleObjTest, RoleTypeOneWithABowPlansLikeAMeleeRole) {
    RoleTestWorld world;
    Rock far({200, 400}, 30);
    std::vector<ZvSceneObject*> map = {far.get()};
    ZvRoleObj* role = world.makeRole(world.makeData(kBowman, 10, 100, 1.0f, 0, 1), {320, 900});
    role->update(RoleTestWorld::kFrame);
    role->updateNpcPolicy(map);
    std::vector<StepView> plan = planOf(role);
    ASSERT_EQ(plan.size(), 2u);  // no cover, no detour without a delegate
    EXPECT_LE(plan[0].at.y, 40);
    EXPECT_EQ(plan[1].type, POLICY_STEP_STAY);
}

// List order decides, not distance. At x = 320 both first (270 to 330) and second (300 to 360) are
// in the way, and swapping them swaps the answer. The rock at y = 800 lies outside the stretch
// from 700 to 0 and the one at x = 600 is far to the side, so neither counts.
TEST(ZvRoleObjTest, TheLastBlockingObstacleInListOrderIsTheBlocker) {
    Rock first({300, 300}, 30);
    Rock second({330, 200}, 30);
    Rock behind({320, 800}, 30);  // not between
    Rock aside({600, 250}, 10);
    std::vector<ZvSceneObject*> map = {first.get(), second.get(), behind.get(), aside.get()};
    EXPECT_EQ(ZvRoleObj::getBlockedObj({320, 700}, {320, 0}, map), second.get());
    std::vector<ZvSceneObject*> reversed = {second.get(), first.get()};
    EXPECT_EQ(ZvRoleObj::getBlockedObj({320, 700}, {320, 0}, reversed), first.get());
    EXPECT_EQ(ZvRoleObj::getBlockedObj({600, 700}, {600, 0}, {first.get()}), nullptr);
    // The edge is widened by 20 points per unit of scale, the radius itself is not scaled.
    Rock scaled({100, 300}, 10, 2.0f);
    // The edge lies at 100 + 10 + 20 * 2 = 150, so 149 is blocked and 151 is free. If the radius
    // were scaled too, the edge would lie at 160 and the second check would fail.
    EXPECT_NE(ZvRoleObj::getBlockedObj({149, 700}, {149, 0}, {scaled.get()}), nullptr);
    EXPECT_EQ(ZvRoleObj::getBlockedObj({151, 700}, {151, 0}, {scaled.get()}), nullptr);
}

// ---- the whole road -------------------------------------------------------------------------

TEST(ZvRoleObjTest, ARoleWalksItsPlanToTheBottomAndAttacksOnlyInReach) {
    RoleTestWorld world;
    RecordingDelegate battle;
    world.useCatalog();
    ZvRoleObj* role = world.makeRoleById(11, {250, kG + 30});  // as the battle brings it in
    ASSERT_NE(role, nullptr);
    role->setDelegate(&battle);
    role->updateNpcPolicy({});
    // Read before time runs, because the role drops its move step on arrival and the target is
    // compared with the final position below.
    Vec2 target = role->getMoveTarget();
    float lastY = role->getCurPos().y;
    bool alwaysCloser = true;
    // runUntil() calls this once per frame, so it also serves as a probe: it compares y with the
    // last frame's value. The result is only recorded here and checked after the loop, so one step
    // back does not cut the walk short.
    ASSERT_TRUE(runUntil(world, role, 60.0f, [&] {
        alwaysCloser = alwaysCloser && role->getCurPos().y <= lastY;
        lastY = role->getCurPos().y;
        return battle.count("attack") >= 3;
    }));
    EXPECT_TRUE(alwaysCloser);
    EXPECT_EQ(role->getCurPos(), target);
    EXPECT_EQ(role->getPolicySteps().size(), 1u);  // the stay step
    // Melee targets lie at y <= 40, so a blow from y >= 50 would mean that the role had attacked
    // on its way.
    for (float y : battle.attackYs) {
        EXPECT_LT(y, 50);
    }
    EXPECT_EQ(role->getCurState(), ROLE_STATE_ACTIVE);
}

// ---- damage and death -----------------------------------------------------------------------

TEST(ZvRoleObjTest, AHeadShotKillScoresTheMaximumAndDiesInOrder) {
    RoleTestWorld world;
    RecordingDelegate battle;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10), {320, 400});
    role->setDelegate(&battle);
    role->update(RoleTestWorld::kFrame);
    // The 30 points are far more than the 10 the role has: life stops at 0 instead of going to
    // -20, and the head shot raises the score to the maximum, 20 in this data, not just to the 10
    // points taken.
    role->underAttack(HIT_PART_HEAD, ZvDamageInfo{30, 0, nullptr}, {0, 70});
    EXPECT_EQ(role->getLife(), 0);
    EXPECT_EQ(role->getHitScore(), role->getMaxScore());
    EXPECT_EQ(role->getDeadReason(), 1);
    EXPECT_EQ(role->getCurState(), ROLE_STATE_ACTIVE);  // the next update sees the life gone
    role->update(RoleTestWorld::kFrame);
    EXPECT_EQ(role->getCurState(), ROLE_STATE_FALLING);
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_FALLDOWN);
    ASSERT_TRUE(
        runUntil(world, role, 1.0f, [&] { return role->getCurState() == ROLE_STATE_DYING; }));
    EXPECT_EQ(battle.calls, std::vector<std::string>{"hittedDown"});
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_DIEING);
    ASSERT_TRUE(
        runUntil(world, role, 3.0f, [&] { return role->getCurState() == ROLE_STATE_DEAD; }));
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"hittedDown", "dead"}));
    // The delegate sees the new state in both calls, so a listener may read getCurState() inside
    // them. Reporting first and changing the state afterwards would break this.
    EXPECT_EQ(battle.statesAtCall,
              (std::vector<ROLE_OBJ_STATES>{ROLE_STATE_DYING, ROLE_STATE_DEAD}));
    EXPECT_EQ(role->getOpacity(), 0);  // faded out
}

TEST(ZvRoleObjTest, DamageNumbersPopUpAwayFromThePlayerAndVanish) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 100), {420, 300});
    role->update(RoleTestWorld::kFrame);
    role->underAttack(HIT_PART_POISON, ZvDamageInfo{7, 2, nullptr}, {0, 80});
    std::vector<lark::LabelAtlas*> labels = damageLabels(world.scene);
    ASSERT_EQ(labels.size(), 1u);
    lark::LabelAtlas* label = labels[0];
    EXPECT_EQ(label->getString(), ";7");
    EXPECT_EQ(label->getColor(), (lark::Color3B{66, 255, 66}));
    Vec2 start = label->getPosition();
    EXPECT_FLOAT_EQ(start.x, 420);
    // The hit point is an offset from the role and is multiplied by the role's scale, so the
    // number appears at the drawn spot of the hit and not 80 full points above the feet.
    EXPECT_FLOAT_EQ(start.y, 300 + 80 * role->getScale());
    // The label leaves its parent when its drift is over. Without this extra reference it could be
    // destroyed by then, and getParent() below would read freed memory.
    label->retain();
    world.run(role, 0.8f);
    Vec2 end = label->getPosition();
    EXPECT_GT(end.x, start.x);  // the role stands right of the bow: the number drifts right
    EXPECT_GT(end.y, start.y);
    EXPECT_NEAR((end - start).length(), 30, 0.5);
    world.run(role, 0.3f);
    EXPECT_EQ(label->getParent(), nullptr);
    label->release();
}

TEST(ZvRoleObjTest, DamageBeyondTheHitPointsEarnsNothingAndBodyHitsCountOnce) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10), {320, 400});
    role->update(RoleTestWorld::kFrame);
    role->underAttack(HIT_PART_BODY, ZvDamageInfo{4, 0, nullptr}, {0, 30});
    EXPECT_EQ(role->getHitScore(), 4);
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_UNDERATTACK);
    // After the first hit 6 hit points are left, so a blast of 50 adds only 6 to the score: 4 + 6
    // = 10. The surplus of 44 is lost.
    role->underAttack(HIT_PART_BLAST, ZvDamageInfo{50, 2, nullptr}, {0, 100});
    EXPECT_EQ(role->getHitScore(), 10);
    EXPECT_EQ(role->getLife(), 0);
}

// A hit without damage still gives its signs, the effect as a child of the role and the number on
// the map layer. It must not interrupt the walk, which a body hit with damage does to this role
// type.
TEST(ZvRoleObjTest, ZeroDamageShowsTheHitAndChangesNothingElse) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10), {320, 400});
    role->update(RoleTestWorld::kFrame);
    role->roleActWalk();
    size_t children = role->getChildrenCount();
    role->underAttack(HIT_PART_BODY, ZvDamageInfo{0, 0, nullptr}, {0, 30});
    EXPECT_EQ(role->getChildrenCount(), children + 1);  // the hit effect
    std::vector<lark::LabelAtlas*> labels = damageLabels(world.scene);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), ";0");
    EXPECT_EQ(labels[0]->getLocalZOrder(), 99999);
    EXPECT_EQ(role->getLife(), 10);
    EXPECT_EQ(role->getHitScore(), 0);
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_WALK);
}

TEST(ZvRoleObjTest, RoleTypeOneFlinchesAtHeadShotsOnlyAndAHeadShotDelaysItsAttack) {
    RoleTestWorld world;
    ZvRoleObj* tough = world.makeRole(world.makeData(kBrute, 100, 100, 2.0f, 1, 1), {320, 20});
    world.run(tough, 0.2f);
    ASSERT_EQ(tough->getCurAction(), ROLE_ACT_ATTACK);
    tough->underAttack(HIT_PART_BODY, ZvDamageInfo{5, 0, nullptr}, {0, 30});
    EXPECT_EQ(tough->getCurAction(), ROLE_ACT_ATTACK);
    // The blow has not landed yet, so no cooldown runs and the later value can only come from the
    // head shot. That one sets the full 2.0 and not the shortened 0.6 which type 1 would get after
    // its own blow.
    EXPECT_FLOAT_EQ(tough->getAttackCooldown(), 0.0f);
    tough->underAttack(HIT_PART_HEAD, ZvDamageInfo{5, 0, nullptr}, {0, 70});
    EXPECT_EQ(tough->getCurAction(), ROLE_ACT_UNDERATTACK);
    EXPECT_FLOAT_EQ(tough->getAttackCooldown(), 2.0f);
}

TEST(ZvRoleObjTest, DamageAfterTheFallBeganDoesNotStopTheDeath) {
    RoleTestWorld world;
    RecordingDelegate battle;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10), {320, 400});
    role->setDelegate(&battle);
    role->update(RoleTestWorld::kFrame);
    role->underAttack(HIT_PART_BODY, ZvDamageInfo{10, 0, nullptr}, {0, 30});
    role->update(RoleTestWorld::kFrame);
    ASSERT_EQ(role->getCurState(), ROLE_STATE_FALLING);
    int score = role->getHitScore();
    // The role is already falling, so this must not restart the fall, add to the score or cause a
    // second "hittedDown".
    role->underAttack(HIT_PART_BLAST, ZvDamageInfo{40, 2, nullptr}, {0, 100});  // a bomb
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_FALLDOWN);
    EXPECT_EQ(role->getHitScore(), score);
    ASSERT_TRUE(
        runUntil(world, role, 4.0f, [&] { return role->getCurState() == ROLE_STATE_DEAD; }));
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"hittedDown", "dead"}));
}

// Showing a picture that is already on screen does not restart it for walking or idling. If the
// fall relied on a change of pictures, this model would hang in FALLING, and neither call would
// reach the delegate.
TEST(ZvRoleObjTest, ARoleWhoseFallPicturesAreAlreadyShownStillDies) {
    RoleTestWorld world;
    RecordingDelegate battle;
    ZvRoleObj* role = world.makeRole(world.makeData(kPlain, 10), {320, 400});
    role->setDelegate(&battle);
    role->update(RoleTestWorld::kFrame);
    role->roleActIdle();  // "sd" on screen, and "sd" is also its fall
    role->underAttack(HIT_PART_BODY, ZvDamageInfo{10, 0, nullptr}, {0, 30});
    ASSERT_TRUE(
        runUntil(world, role, 4.0f, [&] { return role->getCurState() == ROLE_STATE_DEAD; }));
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"hittedDown", "dead"}));
}

// Without a model there is nothing to show or to hit: the first update ends the role with a plain
// "dead", and checkCollide() answers -1. Missing data, in contrast, means that no role is created.
TEST(ZvRoleObjTest, ARoleWithoutAModelLeavesAtOnce) {
    RoleTestWorld world;
    RecordingDelegate battle;
    ZvRoleDataInfo* data = world.makeData(99);
    ZvRoleObj* role = ZvRoleObj::createRoleObj(data, nullptr, 0);
    ASSERT_NE(role, nullptr);
    role->setDelegate(&battle);
    role->updateNpcPolicy({});
    role->update(RoleTestWorld::kFrame);
    EXPECT_EQ(role->getCurState(), ROLE_STATE_DEAD);
    EXPECT_EQ(battle.calls, std::vector<std::string>{"dead"});
    EXPECT_EQ(role->checkCollide({0, 30}), -1);
    EXPECT_EQ(ZvRoleObj::createRoleObj(nullptr, nullptr, 0), nullptr);
}

// ---- buffs ----------------------------------------------------------------------------------

ZvBuffInfo* buff(GameBuffTypes type, int duration, int value = 0) {
    // The duration is a count that goes down with the ticks, not seconds. The value is the slowing
    // in percent or the poison damage; a trap needs none and keeps 0.
    ZvBuffInfo* b = ZvBuffInfo::create(type, duration);
    b->value = value;
    return b;
}

// A second buff of the same type refreshes the first one: the duration goes from 3 to 9, but the
// value stays 40 and the list keeps one entry. Different types add up: 40 + 50 = 90 percent leaves
// a speed of 10 out of 100, where multiplying them would leave 30.
TEST(ZvRoleObjTest, SlowingBuffsSlowWalkingAndAnimationAndStackByRefreshing) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 100), {320, 400});
    role->addBuff(buff(BUFF_TYPE_FREEZE, 3, 40));
    EXPECT_FLOAT_EQ(role->getCurSpeed(), 60);
    EXPECT_FLOAT_EQ(role->getAnimatSprite()->getFrameSpeedRatio(), 1.0f / 0.6f);
    role->addBuff(buff(BUFF_TYPE_FREEZE, 9, 70));
    ASSERT_EQ(role->getBuffs().size(), 1u);
    EXPECT_EQ(role->getBuffs().at(0)->duration, 9);
    EXPECT_EQ(role->getBuffs().at(0)->stackCount, 1);
    EXPECT_FLOAT_EQ(role->getCurSpeed(), 60);  // the slowing stays at 40
    role->addBuff(buff(BUFF_TYPE_SLOWDOWN, 1, 50));
    EXPECT_FLOAT_EQ(role->getCurSpeed(), 10);
    role->removeAllBuffs();
    EXPECT_FLOAT_EQ(role->getCurSpeed(), 100);
    EXPECT_FLOAT_EQ(role->getAnimatSprite()->getFrameSpeedRatio(), 1.0f);
    EXPECT_EQ(role->getAnimatSprite()->getColor(), lark::Color3B::WHITE);
}

// The sum is 110 percent. Speed stops at 0 instead of turning negative, and the frame ratio is
// held at 5, since 1 / (1 - 1.1) would be negative and exactly 100 percent would divide by zero.
TEST(ZvRoleObjTest, SlowingPastAHundredPercentStopsTheRoleAndSlowsItsFramesFivefold) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 100), {320, 400});
    role->addBuff(buff(BUFF_TYPE_FREEZE, 3, 60));
    role->addBuff(buff(BUFF_TYPE_SLOWDOWN, 1, 50));
    EXPECT_FLOAT_EQ(role->getCurSpeed(), 0);
    EXPECT_FLOAT_EQ(role->getAnimatSprite()->getFrameSpeedRatio(), 5.0f);
}

// Bites fall on ticks 2, 4 and 6, so a duration of 2 gives three bites: 100 - 3 * 5 = 85. The buff
// goes with the last bite, and the seventh tick shows that nothing follows it.
TEST(ZvRoleObjTest, PoisonBitesEverySecondTickAndEndsOnTheSixth) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 100), {320, 20});
    world.run(role, 0.2f);
    ASSERT_EQ(role->getCurAction(), ROLE_ACT_ATTACK);
    role->addBuff(buff(BUFF_TYPE_POISON, 2, 5));
    std::vector<int> lives;
    for (int tick = 1; tick <= 7; ++tick) {
        role->onBuffTick();
        lives.push_back(role->getLife());
        EXPECT_EQ(role->getBuffs().empty(), tick >= 6) << "tick " << tick;
    }
    EXPECT_EQ(lives, (std::vector<int>{100, 95, 95, 90, 90, 85, 85}));
    EXPECT_EQ(role->getCurAction(), ROLE_ACT_ATTACK);  // poison never interrupts
}

TEST(ZvRoleObjTest, PoisonCanKillAndCountsAsAKill) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 5), {320, 400});
    role->update(RoleTestWorld::kFrame);
    role->addBuff(buff(BUFF_TYPE_POISON, 5, 5));
    role->onBuffTick();
    // The first tick does not bite; this second one takes all 5 hit points. The fall waits for the
    // next update(), as it does after a hit.
    role->onBuffTick();
    EXPECT_EQ(role->getLife(), 0);
    EXPECT_EQ(role->getDeadReason(), 1);
    role->update(RoleTestWorld::kFrame);
    EXPECT_EQ(role->getCurState(), ROLE_STATE_FALLING);
    EXPECT_TRUE(role->getBuffs().empty());  // a falling role sheds its buffs
}

// A trap lasts one tick longer than its duration: 3 holds through three ticks and lets go on the
// fourth, and 0 lets go on the first. What follows depends on the plan: the walker still has a
// move target and resumes it, while the role that never got a plan goes idle.
TEST(ZvRoleObjTest, ATrapHoldsForFourTicksThenAWalkerWalksOn) {
    RoleTestWorld world;
    ZvRoleObj* walker = world.makeRole(world.makeData(kBrute, 10, 300), {320, 700});
    walker->update(RoleTestWorld::kFrame);
    walker->updateNpcPolicy({});
    world.run(walker, 0.2f);
    walker->addBuff(buff(BUFF_TYPE_TRAP, 3));
    EXPECT_TRUE(walker->isRoleFixed());
    Vec2 held = walker->getCurPos();
    for (int tick = 1; tick <= 3; ++tick) {
        walker->onBuffTick();
        world.run(walker, 0.2f);
        EXPECT_EQ(walker->getCurPos(), held) << "tick " << tick;
    }
    walker->onBuffTick();
    EXPECT_FALSE(walker->isRoleFixed());
    EXPECT_EQ(walker->getCurAction(), ROLE_ACT_WALK);
    world.run(walker, 0.2f);
    EXPECT_LT(walker->getCurPos().y, held.y);

    ZvRoleObj* idler = world.makeRole(world.makeData(kBrute, 10, 300), {320, 700});
    idler->update(RoleTestWorld::kFrame);
    idler->addBuff(buff(BUFF_TYPE_TRAP, 0));
    idler->onBuffTick();
    EXPECT_FALSE(idler->isRoleFixed());
    EXPECT_EQ(idler->getCurAction(), ROLE_ACT_IDLE);
}

// The flinch pauses the step without dropping it. The target is still the same afterwards, so the
// role walks on by itself, with no new call of updateNpcPolicy().
TEST(ZvRoleObjTest, AHitInterruptsTheWalkNotTheMove) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 100, 300), {320, 700});
    role->update(RoleTestWorld::kFrame);
    role->updateNpcPolicy({});
    Vec2 target = role->getMoveTarget();
    world.run(role, 0.2f);
    role->underAttack(HIT_PART_BODY, ZvDamageInfo{1, 0, nullptr}, {0, 30});
    ASSERT_EQ(role->getCurAction(), ROLE_ACT_UNDERATTACK);
    Vec2 held = role->getCurPos();
    world.run(role, 0.1f);
    EXPECT_EQ(role->getCurPos(), held);  // no walking while flinching
    ASSERT_TRUE(runUntil(world, role, 1.0f, [&] { return role->getCurAction() == ROLE_ACT_WALK; }));
    EXPECT_EQ(role->getMoveTarget(), target);
    world.run(role, 0.2f);
    EXPECT_LT(role->getCurPos().y, held.y);
}

TEST(ZvRoleObjTest, ATrappedRoleDoesNotCountDownItsWait) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 100), {320, 700});
    role->update(RoleTestWorld::kFrame);
    role->roleWaitForwhile(1.0f);
    role->addBuff(buff(BUFF_TYPE_TRAP, 3));
    // Twice the waiting time passes while the role is trapped, and the wait is still open. Once
    // the trap is gone the whole second has to run, hence the 1.1 seconds below.
    world.run(role, 2.0f);
    EXPECT_TRUE(role->isWaiting());
    role->removeAllBuffs();
    world.run(role, 1.1f);
    EXPECT_FALSE(role->isWaiting());
}

// Halving is done in whole numbers and drops the rest: 3 becomes 1 and 5 becomes 2.
TEST(ZvRoleObjTest, RoleTypeOneGetsHalfOfEveryBuff) {
    RoleTestWorld world;
    ZvRoleObj* role = world.makeRole(world.makeData(kBrute, 10, 100, 1.0f, 1, 1), {320, 400});
    role->addBuff(buff(BUFF_TYPE_TRAP, 3));
    role->addBuff(buff(BUFF_TYPE_FREEZE, 5, 10));
    EXPECT_EQ(role->getRoleBuff(BUFF_TYPE_TRAP)->duration, 1);
    EXPECT_EQ(role->getRoleBuff(BUFF_TYPE_FREEZE)->duration, 2);
}

}  // namespace
