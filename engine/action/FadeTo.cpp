/*
 * Blends a node's opacity from its value at the start to a fixed end value.
 */
#include "engine/action/FadeTo.h"

#include "engine/action/core/ActionHelpers.h"
#include "engine/scene/Node.h"

namespace lark {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->toOpacity_ = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in create(), so changes made to the node before the action starts are
    // respected.
    fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) {
        target_->setOpacity(detail::lerpChannel(fromOpacity_, toOpacity_, t));
    }
}

}  // namespace lark
