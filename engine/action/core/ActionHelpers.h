// Helpers several actions share: blending one colour channel, and holding lists of actions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/action/core/FiniteTimeAction.h"

namespace lark::detail {

/// The channel `t` of the way from `from` to `to`, rounded and kept within 0-255.
inline uint8_t lerpChannel(uint8_t from, int to, float t) {
    return uint8_t(std::clamp(int(std::lround(float(from) + float(to - int(from)) * t)), 0, 255));
}

/// The non-null entries of `actions`, each retained.
inline std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            action->retain();
            kept.push_back(action);
        }
    }
    return kept;
}

/// Releases what retainAll kept and empties the list.
inline void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        action->release();
    }
    actions.clear();
}

}  // namespace lark::detail
