/*
 * Binds an action to a node and keeps its clock: startWithTarget sets the target and resets the
 * state, step turns elapsed seconds into progress for update, and stop clears the target.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace lark {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += double(dt);
    float t = 1.0f;
    // A finished action gets exactly 1, so a zero duration is not divided by.
    if (!isDone()) {
        t = std::clamp(float(elapsed_ / double(duration_)), 0.0f, 1.0f);
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return elapsed_ + kActionTimeSlack >= double(duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace lark
