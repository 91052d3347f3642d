/*
 * Pins down the battle's arithmetic by calling the rules with fixed inputs and comparing the
 * results with worked figures, without a scene or a running world. The tests share no state, so
 * their order does not matter. Many inputs sit at the end of a range or just past it, where a
 * clamp or a guard against dividing by zero takes over.
 */
#include "battle/ZvBattleRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The figures fit half the stage id, rounded down and held at 5 or more: 9 gives 5, 12 and 13 give
// 6, 20 gives 10. Free mode has 10 whatever the id.
TEST(ZvBattleRules, SpawnCapFollowsStageId) {
    struct Case {
        bool freeMode;
        int stageId;
        int cap;
    };
    const Case cases[] = {{false, 0, 5},  {false, 9, 5},   {false, 11, 5}, {false, 12, 6},
                          {false, 13, 6}, {false, 20, 10}, {true, 0, 10},  {true, 30, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZvBattleRules::maxRolesOnField(c.freeMode, c.stageId), c.cap)
            << "stage " << c.stageId << " free " << c.freeMode;
    }
}

// Zero attributes give the slowest times and the widest spread, and 100 the best. The 140 must end
// at the same figures as 100.
TEST(ZvBattleRules, AimFiguresSpanTheAttributeRange) {
    const ZvAimFigures weak = ZvBattleRules::aimFigures(0, 0, 0);
    EXPECT_FLOAT_EQ(weak.drawTime, 3.0f);
    EXPECT_FLOAT_EQ(weak.steadyTime, 3.0f);
    EXPECT_FLOAT_EQ(weak.spreadWide, 150.0f);
    EXPECT_FLOAT_EQ(weak.spreadNarrow, 10.0f);
    EXPECT_FLOAT_EQ(weak.reloadDelay, 1.4f);
    EXPECT_FLOAT_EQ(weak.loadTime, 1.6f);

    // Attributes beyond 100 give nothing more.
    const ZvAimFigures strong = ZvBattleRules::aimFigures(140, 100, 100);
    EXPECT_FLOAT_EQ(strong.drawTime, 0.5f);
    EXPECT_FLOAT_EQ(strong.steadyTime, 0.5f);
    EXPECT_FLOAT_EQ(strong.spreadWide, 50.0f);
    EXPECT_FLOAT_EQ(strong.spreadNarrow, 0.0f);
    EXPECT_FLOAT_EQ(strong.reloadDelay, 0.2f);
    EXPECT_FLOAT_EQ(strong.loadTime, 0.8f);
}

// With 70, full draw gives 70 + 30 = 100, half gives 35 + 30 = 65 and none leaves the 30. With -30
// the sum is 0, which is raised to 1.
TEST(ZvBattleRules, ShotDamageAtFullHalfAndNoDraw) {
    EXPECT_EQ(ZvBattleRules::shotDamage(70, 1.0f), 100);
    EXPECT_EQ(ZvBattleRules::shotDamage(70, 0.5f), 65);
    EXPECT_EQ(ZvBattleRules::shotDamage(70, 0.0f), 30);
    EXPECT_EQ(ZvBattleRules::shotDamage(-30, 1.0f), 1) << "a shot always does at least 1";
    // Time drawn over time needed: 1.5 / 3 is 0.5, while 9 / 3 is cut to 1.
    EXPECT_FLOAT_EQ(ZvBattleRules::drawPower(1.5f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(ZvBattleRules::drawPower(9.0f, 3.0f), 1.0f);
}

TEST(ZvBattleRules, SteadinessClosesThenSwingsAroundItsCeiling) {
    // Accuracy 0: the ceiling is 0.9, reached after 0.9 × steadyTime.
    EXPECT_FLOAT_EQ(ZvBattleRules::steadiness(0.0f, 3.0f, 0), 0.0f);
    // Still closing: 1.5 of 3 seconds gives 0.5, below the ceiling.
    EXPECT_FLOAT_EQ(ZvBattleRules::steadiness(1.5f, 3.0f, 0), 0.5f);
    float lowest = 1.0f;
    float highest = 0.0f;
    // Starts at 0.9 × 3 = 2.7, where the closing ends, since earlier values would pull the lowest
    // below the swing. Steps of 0.01 come close enough to both ends, 0.1 either side of 0.9, for
    // the tolerance below.
    for (float t = 2.7f; t < 12.0f; t += 0.01f) {
        const float s = ZvBattleRules::steadiness(t, 3.0f, 0);
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    EXPECT_NEAR(lowest, 0.8f, 1e-3f);
    EXPECT_NEAR(highest, 1.0f, 1e-3f);
    // Perfect accuracy holds a steady 1 once closed.
    EXPECT_FLOAT_EQ(ZvBattleRules::steadiness(5.0f, 0.5f, 100), 1.0f);
}

TEST(ZvBattleRules, AimMarkPoseAtWildAndSteady) {
    const ZvAimMarkPose wild = ZvBattleRules::aimMarkPose(0.0f);
    EXPECT_EQ(wild.opacity, 0);
    EXPECT_FLOAT_EQ(wild.scale, 1.0f);
    EXPECT_FLOAT_EQ(wild.rotation, -135.0f);
    EXPECT_FLOAT_EQ(wild.spread, 200.0f);
    const ZvAimMarkPose steady = ZvBattleRules::aimMarkPose(1.0f);
    EXPECT_EQ(steady.opacity, 255);
    EXPECT_FLOAT_EQ(steady.scale, 0.4f);
    EXPECT_FLOAT_EQ(steady.spread, 0.0f);
}

TEST(ZvBattleRules, ScatterIsWideWhenWildAndNeverBelowTheNarrowFloor) {
    // With these figures the spread shrinks from 150 as steadiness grows: 150 × 0.5 = 75. At 1 it
    // would reach 0, so the narrow figure of 10 takes over.
    const ZvAimFigures f = ZvBattleRules::aimFigures(0, 0, 0);
    EXPECT_FLOAT_EQ(ZvBattleRules::scatterSpread(0.0f, f), 150.0f);
    EXPECT_FLOAT_EQ(ZvBattleRules::scatterSpread(0.5f, f), 75.0f);
    EXPECT_FLOAT_EQ(ZvBattleRules::scatterSpread(1.0f, f), 10.0f);
}

TEST(ZvBattleRules, WheelSpeedGrowsWithThePushAndStopsAtTheRim) {
    EXPECT_FLOAT_EQ(ZvBattleRules::aimSpeed(0), 50.0f);
    EXPECT_FLOAT_EQ(ZvBattleRules::aimSpeed(100), 350.0f);
    EXPECT_FLOAT_EQ(ZvBattleRules::wheelSpeed(200.0f, 0.0f, 80.0f), 0.0f);
    // A quarter of the way to the rim, 20 of 80, gives only an eighth of the speed, so small
    // pushes aim finely. A push of 500 lies past the rim and counts as full.
    EXPECT_FLOAT_EQ(ZvBattleRules::wheelSpeed(200.0f, 20.0f, 80.0f), 200.0f * 0.125f);
    EXPECT_FLOAT_EQ(ZvBattleRules::wheelSpeed(200.0f, 500.0f, 80.0f), 200.0f);
}

// The results fit 90 plus the second argument as a percentage: 0 gives 9 and 20 gives 11 from a
// damage of 10. The head shot doubles that to 18 and 22.
TEST(ZvBattleRules, HeadShotDoublesTheSpreadDamage) {
    EXPECT_EQ(ZvBattleRules::arrowHitDamage(10, 0, false), 9);
    EXPECT_EQ(ZvBattleRules::arrowHitDamage(10, 20, false), 11);
    EXPECT_EQ(ZvBattleRules::arrowHitDamage(10, 0, true), 18);
    EXPECT_EQ(ZvBattleRules::arrowHitDamage(10, 20, true), 22);
    EXPECT_EQ(ZvBattleRules::enemyDamage(10, 10), 10);
}

// The middle case fits three milliseconds per point, 50 × 3 = 150. By that measure 1 would give 3,
// lifted to 50, and 400 would give 1200, cut to 300.
TEST(ZvBattleRules, VibrationIsClampedBetween50And300Milliseconds) {
    EXPECT_EQ(ZvBattleRules::hitVibration(1.0f), 50);
    EXPECT_EQ(ZvBattleRules::hitVibration(50.0f), 150);
    EXPECT_EQ(ZvBattleRules::hitVibration(400.0f), 300);
}

TEST(ZvBattleRules, ScoreExampleAndItsEdges) {
    // Half the hit points bring 100 here, as full ones bring 200 in the case without shots. The
    // hits bring 800, as the case with no hit points left shows. The ratio counts ten-thousandths:
    // 4 of 5 is 8000.
    const ZvStageScore s = ZvBattleRules::stageScore(1000, 50, 100, 800, 4, 5);
    EXPECT_EQ(s.score, 900);
    EXPECT_EQ(s.hitRatio, 8000);
    EXPECT_EQ(s.scoreBase, 1400);

    const ZvStageScore noShots = ZvBattleRules::stageScore(1000, 100, 100, 800, 0, 0);
    EXPECT_EQ(noShots.score, 200) << "without a shot both hit terms are 0";
    EXPECT_EQ(noShots.hitRatio, 0);

    const ZvStageScore failed = ZvBattleRules::stageScore(1000, 0, 100, 800, 4, 5);
    EXPECT_EQ(failed.score, 800);

    // The full hit points and the shots are both 0, and neither may be divided by.
    const ZvStageScore noHp = ZvBattleRules::stageScore(1000, 10, 0, 0, 0, 0);
    EXPECT_EQ(noHp.score, 0) << "a status without hit points scores nothing for them";
}

// Each entry is a depth and a tag, and a tag of -1 means that entry was not touched. With nothing
// touched the index is -1, the same as for an empty list.
TEST(ZvBattleRules, NearestTouchWinsAndEqualDepthsKeepListOrder) {
    EXPECT_EQ(ZvBattleRules::pickNearestTouch({}).index, -1);
    EXPECT_EQ(ZvBattleRules::pickNearestTouch({{300, -1}, {200, -1}}).index, -1);

    const ZvTouchPick later = ZvBattleRules::pickNearestTouch({{900, 0}, {600, 1}, {700, 0}});
    EXPECT_EQ(later.index, 1);
    EXPECT_EQ(later.tag, 1);

    // The entry at 100 is nearest but untouched, so it is passed over. Of the two at 500 the first
    // stays, with its tag 2.
    const ZvTouchPick tie = ZvBattleRules::pickNearestTouch({{500, 2}, {500, 0}, {100, -1}});
    EXPECT_EQ(tie.index, 0);
    EXPECT_EQ(tie.tag, 2);
}

TEST(ZvBattleRules, ArrowRiseAndFlightTime) {
    EXPECT_FLOAT_EQ(ZvBattleRules::arrowRise(1000.0f), 20.0f);
    EXPECT_FLOAT_EQ(ZvBattleRules::arrowRise(1300.0f), 40.0f);
    // The times fit distance over speed: 2500 / 2500 = 1 straight ahead, then 500 across / 2500 =
    // 0.2 with no depth.
    EXPECT_FLOAT_EQ(ZvBattleRules::arrowFlightTime({320, 0}, 320.0f, 2500.0f, 2500.0f), 1.0f);
    EXPECT_FLOAT_EQ(ZvBattleRules::arrowFlightTime({100, 50}, 600.0f, 0.0f, 2500.0f), 0.2f);
}

TEST(ZvBattleRules, MissilesCentreOnTheRightEdge) {
    const lark::Vec2 still = ZvBattleRules::missileLanding(0.0f, 1, 0, 0, 640.0f);
    EXPECT_FLOAT_EQ(still.x, 640.0f);
    EXPECT_FLOAT_EQ(still.y, 300.0f);
    EXPECT_FALSE(ZvBattleRules::missileHitsPlayer(still, 640.0f)) << "x must stay below W";

    // The -1 carries the landing leftward, 640 - 300 = 340, which is inside the width and so hits.
    const lark::Vec2 left = ZvBattleRules::missileLanding(1.0f, -1, 300, 100, 640.0f);
    EXPECT_FLOAT_EQ(left.x, 340.0f);
    EXPECT_FLOAT_EQ(left.y, 300.0f) << "capped at 300";
    EXPECT_TRUE(ZvBattleRules::missileHitsPlayer(left, 640.0f));
    EXPECT_FLOAT_EQ(ZvBattleRules::missileLanding(1.0f, 1, 0, 0, 640.0f).y, 150.0f + 0.0f);
}

TEST(ZvBattleRules, BagSlidesFurtherWithMoreItems) {
    // The cases stand on both sides of each step: the distance changes between 7 and 8 items, and
    // again between 14 and 15.
    const std::pair<int, float> cases[] = {{0, 60}, {7, 60}, {8, 114}, {14, 114}, {15, 178}};
    for (const auto& [count, distance] : cases) {
        EXPECT_FLOAT_EQ(ZvBattleRules::bagSlideDistance(count), distance) << count;
    }
}

TEST(ZvBattleRules, BagIconsShrinkIntoTheirSlotsRimButNeverGrow) {
    const lark::Size slot(52, 52);
    // The rim is taken off both sides of the slot, so an icon must fit what is left between them.
    const float room = 52 - 2 * ZvBattleRules::kBagSlotRim;
    // The item icons are drawn at 84 points: their longer side fills the room inside the rim.
    EXPECT_FLOAT_EQ(84 * ZvBattleRules::bagIconScale(lark::Size(84, 84), slot), room);
    EXPECT_FLOAT_EQ(90 * ZvBattleRules::bagIconScale(lark::Size(60, 90), slot), room);
    EXPECT_FLOAT_EQ(90 * ZvBattleRules::bagIconScale(lark::Size(90, 30), lark::Size(80, 52)), room)
        << "the slot's shorter side bounds the room";
    // Filling the room would need a scale above 1, so the icon keeps its own size.
    EXPECT_FLOAT_EQ(ZvBattleRules::bagIconScale(lark::Size(30, 30), slot), 1.0f);
    EXPECT_FLOAT_EQ(ZvBattleRules::bagIconScale(lark::Size(0, 0), slot), 1.0f)
        << "an icon whose picture is missing";
}

}  // namespace
