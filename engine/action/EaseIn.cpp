/*
 * Raises progress to the power rate_; with rate 2, 0.5 becomes 0.25.
 */
#include "engine/action/EaseIn.h"

#include <cmath>

namespace lark {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createWithRate<EaseIn>(action, rate);
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace lark
