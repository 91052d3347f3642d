// The battle's arithmetic: aiming figures, shot damage and scatter, the spawn cap, the stage
// score, the hit choice and the small rules of missiles, props and the bag.
#pragma once

#include <vector>

#include "battle/ZvAimFigures.h"
#include "battle/ZvAimMarkPose.h"
#include "battle/ZvStageScore.h"
#include "battle/ZvTouchCandidate.h"
#include "battle/ZvTouchPick.h"
#include "engine/base/Types.h"

class ZvBattleRules {
  public:
    static constexpr float kWidth = 640.0f;
    static constexpr int kBagSlots = 21;

    static ZvAimFigures aimFigures(float strength, float accuracy, float control);
    /// Most roles allowed on the field at once.
    static int maxRolesOnField(bool freeMode, int stageId);

    /// Draw power 0..1 after `aimTime` seconds of drawing.
    static float drawPower(float aimTime, float drawTime);
    /// Steadiness 0..1: closes linearly, then swings around its ceiling.
    static float steadiness(float aimTime, float steadyTime, float accuracy);
    static ZvAimMarkPose aimMarkPose(float steadiness);
    /// Damage of a body hit with the given total strength and draw power; at least 1.
    static int shotDamage(int strength, float power);
    /// Radius within which the shot scatters.
    static float scatterSpread(float steadiness, const ZvAimFigures& figures);
    /// Speed of the aim focus for a push of `distance` out of `maxDistance` at `aimSpeed`.
    static float wheelSpeed(float aimSpeed, float distance, float maxDistance);
    /// Points per second of the aim focus at full push for the handling setting (0..100).
    static float aimSpeed(float handlingRatio);

    /// Damage of an arrow hit after the random spread `roll` (0..20) and the head doubling.
    static int arrowHitDamage(int damageVal, int roll, bool head);
    /// Damage of an enemy blow or missile with the random spread `roll` (0..20).
    static int enemyDamage(int attackValue, int roll);
    /// Milliseconds of vibration for a hit of the given strength (damage / 30 × 100).
    static int hitVibration(float strength);

    static ZvStageScore stageScore(int maxScoreSum, int playerHp, int maxHp, int killScore,
                                   int hits, int shots);

    /// The touched node with the smallest depth; the first in list order among equals.
    static ZvTouchPick pickNearestTouch(const std::vector<ZvTouchCandidate>& candidates);

    /// Height of an arrow's arc over its target for the target's depth.
    static float arrowRise(float targetZ);
    /// Seconds of an arrow's screen flight from `start` to a target at (x, depth z).
    static float arrowFlightTime(lark::Vec2 start, float targetX, float targetZ, float speed);

    /// Where a role's missile lands. g is the role's height over its aiming reference, s the
    /// side (±1), a and b the random spreads.
    static lark::Vec2 missileLanding(float g, int side, int a, int b, float width);
    /// Whether a missile landing at `p` reaches the player.
    static bool missileHitsPlayer(lark::Vec2 p, float width);

    /// Points the bag slides out for the number of usable items it shows.
    static float bagSlideDistance(int itemCount);
    /// Points of a bag slot's rim that an item icon leaves free on every side.
    static constexpr float kBagSlotRim = 4.0f;
    /// Scale that fits an item icon inside a bag slot within its rim; never enlarges, and 1 for
    /// an icon without a picture.
    static float bagIconScale(lark::Size icon, lark::Size slot);
};
