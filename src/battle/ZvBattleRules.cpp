/*
 * Computes the battle's numbers from plain arguments, keeping no state, so callers supply the
 * random rolls and equal input gives equal results. A shot passes through several of these:
 * aimFigures turns stats into times and spreads, drawPower and steadiness turn the time spent
 * aiming into two fractions, and shotDamage and scatterSpread turn those into damage and scatter.
 * Conversions to int cut the fraction off rather than round.
 */
#include "battle/ZvBattleRules.h"

#include <algorithm>
#include <cmath>

#include "app/ZvGameUtils.h"

// The ratios are inverted, so a better stat means shorter times and smaller spreads. A strength
// ratio of 0 gives a draw time of 3 seconds and a ratio of 1 gives 0.5; the wide spread runs from
// 150 down to 50 in the same way.
ZvAimFigures ZvBattleRules::aimFigures(float strength, float accuracy, float control) {
    const float str = 1.0f - ZvGameUtils::getStatRatio(strength);
    const float accr = 1.0f - ZvGameUtils::getStatRatio(accuracy);
    const float ctrl = 1.0f - ZvGameUtils::getStatRatio(control);
    ZvAimFigures f;
    f.drawTime = str * 2.5f + 0.5f;
    f.steadyTime = accr * 2.5f + 0.5f;
    f.spreadWide = accr * 100.0f + 50.0f;
    f.spreadNarrow = accr * 10.0f;
    f.reloadDelay = ctrl * 1.2f + 0.2f;
    f.loadTime = ctrl * 0.8f + 0.8f;
    return f;
}

int ZvBattleRules::maxRolesOnField(bool freeMode, int stageId) {
    if (freeMode) {
        return 10;
    }
    const int quotient = stageId / 2;
    // Integer division keeps the cap at 5 up to stage 11; stage 12 is the first to allow 6.
    return quotient <= 4 ? 5 : quotient;
}

float ZvBattleRules::drawPower(float aimTime, float drawTime) {
    return drawTime > 0.0f ? std::min(aimTime / drawTime, 1.0f) : 1.0f;
}

float ZvBattleRules::steadiness(float aimTime, float steadyTime, float accuracy) {
    float b = steadyTime > 0.0f ? aimTime / steadyTime : 1.0f;
    const float ceiling = ZvGameUtils::getStatRatio(accuracy) * 0.1f + 0.9f;
    if (b > ceiling) {
        // Past the ceiling the value swings by 1 − ceiling to both sides. With a ratio of 0 the
        // ceiling is 0.9: the value peaks at 1.0 when b is about 1.37, then falls as low as 0.8. A
        // ratio of 1 leaves practically no swing.
        b = ceiling + (1.0f - ceiling) * std::sin((b - ceiling) / 0.3f);
    }
    return b;
}

ZvAimMarkPose ZvBattleRules::aimMarkPose(float steadiness) {
    const float loose = 1.0f - steadiness;
    ZvAimMarkPose pose;
    // The mask wraps instead of clamping, so steadiness has to stay within 0 to 1.
    pose.opacity = static_cast<uint8_t>(static_cast<int>(steadiness * 255.0f) & 0xFF);
    pose.scale = loose * 0.6f + 0.4f;
    // The cube makes most of the turn happen early: −135 degrees at steadiness 0, only about −17
    // at 0.5.
    pose.rotation = loose * loose * loose * -135.0f;
    pose.spread = loose * 200.0f;
    return pose;
}

int ZvBattleRules::shotDamage(int strength, float power) {
    // An undrawn shot keeps 30 percent: strength 70 gives 30 at power 0 and 100 at full power.
    const float value = static_cast<float>(strength + 30) * (power * 0.7f + 0.3f);
    return std::max(static_cast<int>(value), 1);
}

float ZvBattleRules::scatterSpread(float steadiness, const ZvAimFigures& figures) {
    return std::max((1.0f - steadiness) * figures.spreadWide, figures.spreadNarrow);
}

float ZvBattleRules::wheelSpeed(float aimSpeed, float distance, float maxDistance) {
    if (maxDistance <= 0.0f) {
        return 0.0f;
    }
    const float push = std::min(distance, maxDistance) / maxDistance;
    // The exponent gives fine control near the centre: half a push moves at about 35 percent of
    // full speed. The distance must not be negative.
    return aimSpeed * std::pow(push, 1.5f);
}

float ZvBattleRules::aimSpeed(float handlingRatio) {
    return ZvGameUtils::getStatRatio(handlingRatio) * 300.0f + 50.0f;
}

int ZvBattleRules::arrowHitDamage(int damageVal, int roll, bool head) {
    const float spread = static_cast<float>(roll + 90) / 100.0f;
    // Cut to a whole number before the head doubling: 50 with roll 15 is 52.5, so 52, and 104 on
    // the head.
    const int damage = static_cast<int>(static_cast<float>(damageVal) * spread);
    return head ? damage + damage : damage;
}

int ZvBattleRules::enemyDamage(int attackValue, int roll) {
    return static_cast<int>(static_cast<float>(attackValue) * static_cast<float>(roll + 90) /
                            100.0f);
}

int ZvBattleRules::hitVibration(float strength) {
    // Strength 50 gives 150 milliseconds; weak hits are raised to 50 and strong ones held at 300.
    return std::clamp(static_cast<int>(strength / 100.0f * 300.0f), 50, 300);
}

ZvStageScore ZvBattleRules::stageScore(int maxScoreSum, int playerHp, int maxHp, int killScore,
                                       int hits, int shots) {
    const float m = static_cast<float>(maxScoreSum);
    // A status without hit points would divide by zero; such a player has nothing left.
    const float p = maxHp > 0 ? static_cast<float>(playerHp) / static_cast<float>(maxHp) : 0.0f;
    const float h = shots >= 1 ? static_cast<float>(hits) / static_cast<float>(shots) : 0.0f;
    ZvStageScore result;
    // Each part is cut separately. With a maximum of 1000, half the hit points, 800 for kills and
    // 5 hits in 10 shots, the sum is 100 + 400 + 100 = 600, the hit ratio 5000 and the base 1400.
    result.score = static_cast<int>(m * (p * 0.2f)) +
                   static_cast<int>(static_cast<float>(killScore) * h) +
                   static_cast<int>(m * (h * 0.2f));
    result.hitRatio = static_cast<int>(h * 10000.0f);
    result.scoreBase = static_cast<int>(m * 1.4f);
    return result;
}

ZvTouchPick ZvBattleRules::pickNearestTouch(const std::vector<ZvTouchCandidate>& candidates) {
    ZvTouchPick pick;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const ZvTouchCandidate& c = candidates[i];
        if (c.tag < 0) {
            continue;
        }
        // Relies on a new pick having a negative index. The strict comparison keeps the earlier of
        // two equal depths.
        if (pick.index < 0 || c.depthZ < candidates[pick.index].depthZ) {
            pick.index = static_cast<int>(i);
            pick.tag = c.tag;
        }
    }
    return pick;
}

float ZvBattleRules::arrowRise(float targetZ) {
    // Both branches meet at 20 for depth 1000; depth 1600 gives 60.
    return targetZ <= 1000.0f ? 20.0f : (targetZ - 1000.0f) / 15.0f + 20.0f;
}

float ZvBattleRules::arrowFlightTime(lark::Vec2 start, float targetX, float targetZ, float speed) {
    // The height of the start plays no part: 300 across and 400 deep at speed 1000 take 0.5
    // seconds.
    const double dx = static_cast<double>(targetX) - start.x;
    const double dz = static_cast<double>(targetZ);
    return static_cast<float>(std::sqrt(dx * dx + dz * dz) / speed);
}

lark::Vec2 ZvBattleRules::missileLanding(float g, int side, int a, int b, float width) {
    // The player's body on the screen enters twice, so the landings centre on the right edge
    // and only those short of it reach the player (see missileHitsPlayer).
    const lark::Vec2 body(width / 2.0f, 150.0f);
    // For width 640, g 0.5, side −1, a 100 and b 20, v is (220, 95), then (220, 142.5), and the
    // landing is (540, 292.5), a hit. Side +1 would land at x 740 and miss.
    lark::Vec2 v(body.x + static_cast<float>(side * a),
                 body.y + static_cast<float>(b) - g * 150.0f);
    v.y *= 1.5f;
    lark::Vec2 landing = body + v;
    landing.y = std::min(landing.y, 300.0f);
    return landing;
}

bool ZvBattleRules::missileHitsPlayer(lark::Vec2 p, float width) {
    return p.x > 0.0f && p.x < width && p.y > 0.0f && p.y < 450.0f;
}

float ZvBattleRules::bagSlideDistance(int itemCount) {
    if (itemCount > 14) {
        return 178.0f;
    }
    return itemCount < 8 ? 60.0f : 114.0f;
}

float ZvBattleRules::bagIconScale(lark::Size icon, lark::Size slot) {
    const float side = std::max(icon.width, icon.height);
    if (side <= 0.0f) {
        return 1.0f;
    }
    // A 100 by 60 icon in a 58 by 60 slot has 50 points of room and is scaled to 0.5. A slot
    // smaller than its two rims gives 0, not a negative scale.
    const float room = std::min(slot.width, slot.height) - 2.0f * kBagSlotRim;
    return std::clamp(room / side, 0.0f, 1.0f);
}
