// The pictures an enemy shows on the battle field beside its own animation: the spark where a
// hit lands, the damage number that pops up and drifts away from the bow, and the marker or
// pulsing tint of a buff. Told by the role which node to draw on; holds no state.
#pragma once

#include "engine/base/Vec2.h"

namespace lark {
class Node;
}

class ZvBuffInfo;

class ZvRoleEffects {
  public:
    /// A spark for a body or head hit at `pos` in the role's space; nothing for other parts.
    static void showHitEffect(lark::Node* role, int part, const lark::Vec2& pos);
    /// The damage number, on the role's parent layer so that it stays above every role.
    static void showDamageNumber(lark::Node* role, int part, int damage, const lark::Vec2& pos);
    /// A trap's marker above a role `height` tall, or a tint pulsing on its `sprite`; the buff
    /// keeps what it needs to stop it.
    static void startBuffPicture(lark::Node* role, lark::Node* sprite, float height,
                                 ZvBuffInfo* buff);
};
