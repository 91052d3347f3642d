/*
 * Blends each channel from the colour the node has at the start to the stored end colour.
 */
#include "engine/action/TintTo.h"

#include "engine/action/core/ActionHelpers.h"
#include "engine/scene/Node.h"

namespace lark {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->to_ = {red, green, blue};
    return autoreleased(action);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here, not in create, so colour changes made to the node in between count.
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) {
        // From 0 to 255, t 0.5 gives 127.5, which rounds to 128.
        target_->setColor({detail::lerpChannel(from_.r, to_.r, t),
                           detail::lerpChannel(from_.g, to_.g, t),
                           detail::lerpChannel(from_.b, to_.b, t)});
    }
}

}  // namespace lark
