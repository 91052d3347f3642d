/*
 * Raises progress to the inverse of rate_; with rate 2, 0.25 becomes 0.5.
 */
#include "engine/action/EaseOut.h"

#include <cmath>

namespace lark {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createWithRate<EaseOut>(action, rate);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / rate_);
}

}  // namespace lark
