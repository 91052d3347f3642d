// What an enemy role tells the battle: blows, shots, falling and death; and what it asks it:
// whether an obstacle blocks its line of fire. Every operation does nothing by default.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class ZvSceneObject;

class ZvRoleObjDelegate {
  public:
    virtual ~ZvRoleObjDelegate() = default;
    /// A melee blow lands; `pos` is the event's point in the role's space.
    virtual void roleAttack(lark::Ref* /*role*/, const lark::Vec2& /*pos*/) {}
    /// A shot leaves; `pos` is the muzzle in the role's space.
    virtual void roleShootAtt(lark::Ref* /*role*/, const lark::Vec2& /*pos*/) {}
    /// The role starts dying: time for experience, score and drops.
    virtual void roleHittedDown(lark::Ref* /*role*/) {}
    /// The role has finished; the battle removes it.
    virtual void roleDead(lark::Ref* /*role*/) {}
    /// The obstacle on the line from `from` to `to`, or null.
    virtual ZvSceneObject* getBlockedObj(const lark::Vec2& /*from*/, const lark::Vec2& /*to*/) {
        return nullptr;
    }
};
