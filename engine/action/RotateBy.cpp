/*
 * Reads the node's angle at the start and sets an absolute angle on each update.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace lark {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = degrees;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) {
        // Built on the start angle, so repeated updates don't add up: 30 plus 90 * 0.5 gives 75.
        target_->setRotation(startAngle_ + delta_ * t);
    }
}

}  // namespace lark
