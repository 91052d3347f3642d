/*
 * Wraps an interval action and bends its progress with a cubic.
 */
#include "engine/action/EaseBackOut.h"

namespace lark {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    // t = 0 gives 0, t = 0.5 about 1.088 and t = 1 exactly 1.
    float u = t - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

}  // namespace lark
