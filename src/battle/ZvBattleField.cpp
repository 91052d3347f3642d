/*
 * Keeps the field's lists and the scene tree in step: a role is held in both roles and
 * collidables, so it enters and leaves both.
 */
#include "battle/ZvBattleField.h"

void ZvBattleField::addRole(ZvRoleObj* role) {
    roles.pushBack(role);
    collidables.pushBack(role);
}

void ZvBattleField::removeRole(ZvRoleObj* role) {
    collidables.erase(role);
    role->removeFromParentAndCleanup(true);
    roles.erase(role);
}

void ZvBattleField::releaseAllRoles() {
    for (ZvRoleObj* role : roles) {
        collidables.erase(role);
        role->removeFromParentAndCleanup(true);
    }
    roles.clear();
}

void ZvBattleField::removeFinishedArrows() {
    // The index advances only past an arrow that stays, so the one moving into an erased slot is
    // checked too.
    for (size_t i = 0; i < arrows.size();) {
        ZvArrow* arrow = arrows.at(i);
        if (arrow->getCurState() == ARROW_STATE_DONE) {
            arrow->removeFromParentAndCleanup(true);
            arrows.eraseAt(i);
        } else {
            ++i;
        }
    }
}
