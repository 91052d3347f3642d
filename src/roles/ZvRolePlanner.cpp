/*
 * Turns a snapshot of a role and the obstacles of the map into an ordered list of steps that
 * ZvRoleObj later runs. A plan is either a straight walk off the field, or a possibly empty series
 * of cover stops followed by a melee or a shooter finish. Each stage starts where the one before
 * ended, and the closing step is a stay or a leave. Random draws vary the cover, the spots and the
 * final position, so equal input can give different plans.
 */
#include "roles/ZvRolePlanner.h"

#include <algorithm>

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "data/ZvGameShared.h"
#include "engine/scene/Director.h"
#include "roles/ZvMapBlendShape.h"
#include "roles/ZvRoleObj.h"
#include "roles/ZvSceneObject.h"

using lark::Vec2;

float ZvRolePlanner::fieldWidth() {
    return lark::Director::getInstance()->getWinSize().width;
}

float ZvRolePlanner::viewScaleAtY(float y) {
    // Cuts the depth to a whole number as ZvRoleObj::updateViewOrder does, so planned sizes match
    // the drawn ones.
    return ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(y)));
}

void ZvRolePlanner::appendStep(int16_t type, float x, float y) {
    steps_.pushBack(ZvPolicyStep::create(type, x, y));
}

ZvMapBlendShape* ZvRolePlanner::getBlockedObj(const Vec2& from, const Vec2& to,
                                              const std::vector<ZvSceneObject*>& obstacles) {
    ZvMapBlendShape* blocker = nullptr;
    for (ZvSceneObject* object : obstacles) {
        // The type check makes the cast below valid. Only obstacles strictly below the start can
        // block.
        if (!object || object->getSoType() != SO_TYPE_BLEND_SHAPE || !(object->pos.y < from.y)) {
            continue;
        }
        auto* shape = static_cast<ZvMapBlendShape*>(object);
        // A radius of 50 at scale 0.5 gives 60, so the edge tested is 120 wide.
        float half = shape->radius + 20.0f * shape->scale;
        Vec2 crossing;
        if (MyMath::isSegCross(from, to, Vec2(shape->pos.x - half, shape->pos.y),
                               Vec2(shape->pos.x + half, shape->pos.y), crossing) == 1 &&
            shape->pos.y > -1.0f) {
            blocker = shape;
        }
    }
    return blocker;
}

void ZvRolePlanner::plan(const std::vector<ZvSceneObject*>& mapObjects) {
    if (role_.policy == 2) {
        planCrossing();
        return;
    }
    std::vector<ZvMapBlendShape*> candidates;
    // Policy 1 and type 1 roles get no candidates and go straight to their finish.
    bool mayTakeCover = role_.policy != 1 && !role_.isType1;
    for (ZvSceneObject* object : mapObjects) {
        if (!mayTakeCover || !object || object->getSoType() != SO_TYPE_BLEND_SHAPE ||
            !(object->pos.y < role_.groundPos.y)) {
            continue;
        }
        // Shooters accept obstacles from y 350 upwards; for the others a random draw decides on
        // each one.
        if (role_.shoots ? object->pos.y >= 350.0f : !ZvGameUtils::getRandomBool(30)) {
            candidates.push_back(static_cast<ZvMapBlendShape*>(object));
        }
    }
    ZvMapBlendShape* cover = nullptr;
    // Without candidates this returns the role's own ground position and leaves `cover` null.
    Vec2 lastExit = planCover(candidates, cover);
    if (!role_.shoots || role_.isType1) {
        planMeleeFinish(cover ? lastExit : role_.groundPos, mapObjects);
    } else {
        planShooterFinish(lastExit, cover != nullptr);
    }
}

void ZvRolePlanner::planCrossing() {
    const Vec2& drawn = role_.drawnPos;
    // Heads for the opposite side: a role drawn at x 100 walks to 800, one at 500 to -150. The
    // height stays as drawn.
    appendMove(Vec2(drawn.x < ZvRoleObj::kBowX ? 800.0f : -150.0f, drawn.y));
    appendStep(POLICY_STEP_LEAVE, 0.0f, 0.0f);
}

Vec2 ZvRolePlanner::planCover(const std::vector<ZvMapBlendShape*>& obstacles,
                              ZvMapBlendShape*& cover) {
    std::vector<ZvMapBlendShape*> candidates = obstacles;
    float radius = role_.radius;
    Vec2 from = role_.groundPos;
    // Goes to the nearest remaining obstacle below the current point, then searches again from its
    // exit. Each pass removes one candidate, so the loop ends.
    while (!candidates.empty()) {
        // The list size serves as the mark for "none found".
        size_t nearest = candidates.size();
        double best = 0.0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!(candidates[i]->pos.y < from.y)) {
                continue;
            }
            double d = MyMath::GetPtToPtLen(ZvGameShared::getXZbyXY(from),
                                            ZvGameShared::getXZbyXY(candidates[i]->pos));
            if (nearest == candidates.size() || d < best) {
                nearest = i;
                best = d;
            }
        }
        if (nearest == candidates.size()) {
            break;
        }
        ZvMapBlendShape* obstacle = candidates[nearest];
        float s = viewScaleAtY(obstacle->pos.y);
        float r = s * radius;
        Vec2 hide = obstacle->pos + Vec2(0.0f, 40.0f * s);
        // Room to shift sideways behind the obstacle. Radius 60 at scale 1 with r 20 leaves 40: a
        // draw from 0 to 81 minus 40 moves the spot at most about 40 either way. Without room the
        // role hides at the centre.
        float slack = obstacle->radius * obstacle->scale - r;
        if (slack > 0.0f) {
            hide.x += static_cast<float>(
                          ZvGameUtils::getRandomInt(0, static_cast<int>(2.0f * slack + 1.0f))) -
                      slack;
        }
        Vec2 exit = obstacle->getOutPosByRole(r, obstacle->pos.x > fieldWidth() / 2.0f);
        appendMove(hide);
        appendStep(POLICY_STEP_WAIT, ZvRoleObj::kCoverWaitSeconds, 0.0f);
        appendMove(exit);
        from = exit;
        cover = obstacle;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(nearest));
    }
    return from;
}

void ZvRolePlanner::planMeleeFinish(const Vec2& from,
                                    const std::vector<ZvSceneObject*>& mapObjects) {
    float width = fieldWidth();
    float radius = role_.radius;
    // On a field 640 wide the draw puts x between 170 and 470.
    Vec2 target(width / 2.0f + static_cast<float>(ZvGameUtils::getRandomInt(0, 300)) - 150.0f,
                static_cast<float>(ZvGameUtils::getRandomInt(0, 40)));
    float margin = viewScaleAtY(target.y) * radius * 0.8f;
    // With a margin of 50 on that field, x is held between 50 and 590.
    target.x = std::min(std::max(target.x, margin), width - margin);
    if (role_.walksRoundBlocks) {
        std::vector<ZvSceneObject*> left = mapObjects;
        ZvMapBlendShape* blocker = getBlockedObj(from, target, left);
        while (blocker) {
            // Each blocker is taken out once passed, so the same one cannot be met twice and the
            // loop must end.
            left.erase(std::find(left.begin(), left.end(), blocker));
            Vec2 spot = blocker->getOutPosByRole(viewScaleAtY(blocker->pos.y) * radius,
                                                 blocker->pos.x > width / 2.0f);
            appendMove(spot);
            blocker = getBlockedObj(spot, target, left);
        }
    }
    appendMove(target);
    appendStep(POLICY_STEP_STAY, 0.0f, 0.0f);
}

void ZvRolePlanner::planShooterFinish(const Vec2& lastExit, bool hasCover) {
    float width = fieldWidth();
    if (!hasCover) {
        appendMove(
            Vec2(width / 2.0f + static_cast<float>(ZvGameUtils::getRandomInt(0, 300)) - 150.0f,
                 static_cast<float>(ZvGameUtils::getRandomInt(300, 500))));
    } else {
        appendMove(lastExit);
        float angle = static_cast<float>(ZvGameUtils::getRandomInt(240, 300));
        float distance = static_cast<float>(ZvGameUtils::getRandomInt(100, 800));
        Vec2 spot =
            ZvGameShared::getXZbyXY(lastExit) + MyMath::getVectorBySpeedAndAngle(distance, angle);
        // Keeps the spot between 100 and 540 across the field.
        spot.x = spot.x > 540.0f ? 540.0f : (spot.x < 100.0f ? 100.0f : spot.x);
        // A y of 900 becomes 300 and is kept; 450 becomes 150, which is too low and is replaced by
        // a draw between 200 and 250.
        spot.y = spot.y / 3.0f;
        if (spot.y < 200.0f) {
            spot.y = static_cast<float>(ZvGameUtils::getRandomInt(200, 250));
        }
        appendMove(spot);
    }
    // The stay step does nothing itself; ZvRoleObj::updateActive does the shooting from here.
    appendStep(POLICY_STEP_STAY, 0.0f, 0.0f);
}
