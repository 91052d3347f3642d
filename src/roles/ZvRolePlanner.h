// How an enemy makes its way down the field: from cover to cover, then up to the player for a
// blow, to a firing spot for a shooter, or straight across for a passer-by. Told by the role
// where it stands and what it is; writes the steps the role then walks.
#pragma once

#include <vector>

#include "data/ZvRefList.h"
#include "engine/base/Vec2.h"
#include "roles/ZvPolicyStep.h"

class ZvMapBlendShape;
class ZvSceneObject;

class ZvRolePlanner {
  public:
    /// What the plan depends on.
    struct Role {
        lark::Vec2 groundPos;  ///< where it stands on the ground
        lark::Vec2 drawnPos;   ///< where it is drawn
        int policy = 0;        ///< its role data's role_policy
        bool isType1 = false;  ///< role_type 1
        bool shoots = false;
        float radius = 0.0f;            ///< its model's radius
        bool walksRoundBlocks = false;  ///< it has a battle that tells it what blocks the way
    };

    ZvRolePlanner(const Role& role, ZvRefList<ZvPolicyStep>& steps) : role_(role), steps_(steps) {}

    /// Appends the whole plan to the steps, picking obstacles among `mapObjects` by kind.
    void plan(const std::vector<ZvSceneObject*>& mapObjects);

    /// The obstacle whose widened front edge the line from `from` to `to` crosses; the last
    /// one in list order when several do.
    static ZvMapBlendShape* getBlockedObj(const lark::Vec2& from, const lark::Vec2& to,
                                          const std::vector<ZvSceneObject*>& obstacles);

  private:
    static float fieldWidth();
    static float viewScaleAtY(float y);
    void appendStep(int16_t type, float x, float y);
    void appendMove(const lark::Vec2& target) { appendStep(POLICY_STEP_MOVE, target.x, target.y); }
    void planCrossing();
    lark::Vec2 planCover(const std::vector<ZvMapBlendShape*>& obstacles, ZvMapBlendShape*& cover);
    void planMeleeFinish(const lark::Vec2& from, const std::vector<ZvSceneObject*>& mapObjects);
    void planShooterFinish(const lark::Vec2& lastExit, bool hasCover);

    const Role role_;
    ZvRefList<ZvPolicyStep>& steps_;
};
