/*
 * Adds up time in double and turns it into progress for update.
 */
#include "engine/action/core/ActionInterval.h"

#include <algorithm>

namespace lark {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += double(dt);
    float t = 1.0f;
    // Once done, t stays exactly 1; this also keeps a duration of 0 out of the division.
    if (!isDone()) {
        t = std::clamp(float(elapsed_ / double(duration_)), 0.0f, 1.0f);
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return elapsed_ + kActionTimeSlack >= double(duration_);
}

}  // namespace lark
