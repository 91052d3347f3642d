/*
 * Takes the node's colour at the start and moves each channel by its delta times the progress.
 */
#include "engine/action/TintBy.h"

#include "engine/action/core/ActionHelpers.h"
#include "engine/scene/Node.h"

namespace lark {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration);
    action->deltaR_ = deltaRed;
    action->deltaG_ = deltaGreen;
    action->deltaB_ = deltaBlue;
    return autoreleased(action);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (target_) {
        // The end value may lie outside 0-255, as only the blended result is clamped: 200 with a
        // delta of 100 gives 250 at t 0.5 and 255 at t 1.
        target_->setColor({detail::lerpChannel(from_.r, from_.r + deltaR_, t),
                           detail::lerpChannel(from_.g, from_.g + deltaG_, t),
                           detail::lerpChannel(from_.b, from_.b + deltaB_, t)});
    }
}

}  // namespace lark
