/*
 * Turns a fixed end position into the delta that JumpBy works with.
 */
#include "engine/action/JumpTo.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace lark {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration);
    action->endPosition_ = position;
    action->height_ = height;
    action->jumps_ = std::max(1, jumps);
    return autoreleased(action);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Known only at the start: from (10, 0) to (110, 50) the delta is (100, 50). Anything else
    // that moves the node meanwhile shifts the landing point too.
    delta_ = endPosition_ - target->getPosition();
}

}  // namespace lark
