/*
 * Sets up a bare interval whose only setting is its duration.
 */
#include "engine/action/DelayTime.h"

namespace lark {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

}  // namespace lark
