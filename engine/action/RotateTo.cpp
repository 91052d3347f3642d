/*
 * Picks a signed turn when the action starts, then applies it in proportion to progress.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace lark {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->endAngle_ = degrees;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward and ends
    // at 370.
    delta_ = endAngle_ - startAngle_;
    if (delta_ > 180.0f) {
        delta_ -= 360.0f;
    }
    if (delta_ < -180.0f) {
        delta_ += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (target_) {
        target_->setRotation(startAngle_ + delta_ * t);
    }
}

}  // namespace lark
