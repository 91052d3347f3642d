/*
 * Blends a percentage linearly between two ends and passes it to targets that implement
 * Progressable.
 */
#include "engine/action/ProgressFromTo.h"

#include "engine/action/Progressable.h"
#include "engine/scene/Node.h"

namespace lark {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->from_ = fromPercentage;
    action->to_ = toPercentage;
    return autoreleased(action);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // ProgressTo sets fromCurrent_, which replaces from_ with the node's own percentage at each
    // start.
    if (auto* progress = dynamic_cast<Progressable*>(target); progress && fromCurrent_) {
        from_ = progress->getPercentage();
    }
}

void ProgressFromTo::update(float t) {
    if (auto* progress = dynamic_cast<Progressable*>(target_)) {
        // From 20 to 80, t = 0.5 sets 50.
        progress->setPercentage(from_ + (to_ - from_) * t);
    }
}

}  // namespace lark
