/*
 * Joins two mirrored power curves at the midpoint; with rate 2, 0.25 becomes 0.125 and 0.75
 * becomes 0.875.
 */
#include "engine/action/EaseInOut.h"

#include <cmath>

namespace lark {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createWithRate<EaseInOut>(action, rate);
}

float EaseInOut::ease(float t) const {
    float doubled = t * 2.0f;
    if (doubled < 1.0f) {
        return 0.5f * std::pow(doubled, rate_);
    }
    return 1.0f - 0.5f * std::pow(2.0f - doubled, rate_);
}

}  // namespace lark
