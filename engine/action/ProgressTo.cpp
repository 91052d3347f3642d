/*
 * Sets only the end value and turns on fromCurrent_, so ProgressFromTo reads the start from the
 * node.
 */
#include "engine/action/ProgressTo.h"

namespace lark {

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->to_ = toPercentage;
    action->fromCurrent_ = true;
    return autoreleased(action);
}

}  // namespace lark
