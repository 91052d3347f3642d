/*
 * Turns a fixed end position into the delta that MoveBy works with.
 */
#include "engine/action/MoveTo.h"

#include "engine/scene/Node.h"

namespace lark {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->endPosition_ = position;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured at the start, so other movement during the action shifts the end point too.
    delta_ = endPosition_ - target->getPosition();
}

}  // namespace lark
