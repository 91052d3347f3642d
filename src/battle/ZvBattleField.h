// What the parts of one battle share: the map layer that holds the field, the enemy roles on
// it, the player's arrows in flight and every node an arrow can meet. The scene owns it; the
// waves bring roles, the map its obstacles, the aim control its arrows.
#pragma once

#include "battle/ZvArrow.h"
#include "data/ZvRefList.h"
#include "roles/ZvBlendNode.h"
#include "roles/ZvRoleObj.h"

class ZvBattleField {
  public:
    /// Enters a role on the field; it can be hit from now on.
    void addRole(ZvRoleObj* role);
    /// Takes a role off the field and out of the scene.
    void removeRole(ZvRoleObj* role);
    void releaseAllRoles();
    /// Drops the arrows whose flight and fall are over.
    void removeFinishedArrows();

    lark::Node* mapLayer = nullptr;
    ZvRefList<ZvBlendNode> collidables;
    ZvRefList<ZvRoleObj> roles;
    ZvRefList<ZvArrow> arrows;
};
