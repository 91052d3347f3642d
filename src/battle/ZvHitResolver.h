// The hit resolver: what an arrow in flight meets at each depth step, what the hit does to a
// role, and the enemies' blows and missiles that reach the player. Arrows and roles reach it
// through the scene's delegates; it counts hits in the tally and tells the scene, through its
// two hooks, when the player is hurt or beaten.
#pragma once

#include <functional>

#include "battle/ZvDamageInfo.h"
#include "engine/base/Types.h"

namespace lark {
class Node;
}

class ZvArrow;
class ZvBattleField;
class ZvBlendNode;
class ZvRoleObj;
struct ZvBattleTally;

class ZvHitResolver {
  public:
    ZvHitResolver(ZvBattleField& field, ZvBattleTally& tally) : field_(field), tally_(tally) {}

    /// `host` (the scene) runs the end of a lost stage and gives missiles their scale.
    void attach(lark::Node* host, float winWidth) {
        host_ = host;
        winWidth_ = winWidth;
    }
    /// After the player lost hit points: the strength of the blow in percent.
    std::function<void(float strength)> onPlayerHurt;
    /// The player's hit points fell below 0: the stage is lost (at the next action step).
    std::function<void()> onPlayerBeaten;
    /// Where an arrow struck, in field points: a role on `part` (`active` while it could still
    /// be hurt), or a map obstacle. For the eye only.
    std::function<void(ZvRoleObj* role, int part, bool active, const lark::Vec2& at)> onRoleStruck;
    std::function<void(ZvBlendNode* node, const lark::Vec2& at)> onShapeStruck;
    /// The poison or frost of the player's equipment reached a role.
    std::function<void(ZvRoleObj* role, bool poison, bool frost)> onHitBuffs;

    void checkCollid(ZvArrow* arrow);
    void arrowOnRole(ZvArrow* arrow, ZvRoleObj* role, int part);
    void arrowOnShape(ZvArrow* arrow, ZvBlendNode* node);
    /// The one way a role takes damage, from arrows and bombs alike.
    static void roleGetDamage(ZvRoleObj* role, const ZvDamageInfo& info, const lark::Vec2& localPos,
                              int part);
    void roleAttack(ZvRoleObj* role);
    void roleShootAtt(ZvRoleObj* role, const lark::Vec2& offset);
    void roleBulletHitted(ZvRoleObj* role);
    void playerUnderAttack(const ZvDamageInfo& info);
    /// A role's blow or missile reaches the player for its attack value, spread ±10 %, with the
    /// body-hit sound.
    void takeBlowFrom(ZvRoleObj* role);

  private:
    ZvBattleField& field_;
    ZvBattleTally& tally_;
    lark::Node* host_ = nullptr;
    float winWidth_ = 640.0f;
};
