/*
 * Starts its actions at once and feeds each its own progress from the shared clock. finished_
 * records which have ended, so that neither update nor stop touches them again.
 */
#include "engine/action/Spawn.h"

#include <algorithm>
#include <cstddef>

#include "engine/action/core/ActionHelpers.h"

namespace lark {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    spawn->actions_ = detail::retainAll(actions);
    float longest = 0.0f;
    for (FiniteTimeAction* action : spawn->actions_) {
        longest = std::max(longest, action->getDuration());
    }
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

Spawn::~Spawn() {
    detail::releaseAll(actions_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = double(t) * double(duration_);
    // An action's update may stop the whole spawn, so target_ is checked again before each one.
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) {
            continue;
        }
        double length = double(actions_[i]->getDuration());
        // For lengths of 1 s and 4 s at t 0.5, now is 2: the first ends and the second gets 0.5.
        if (t >= 1.0f || now + kActionTimeSlack >= length) {
            // Marked before the update, so if the action stops this spawn, stop() doesn't stop it
            // a second time.
            finished_[i] = true;
            actions_[i]->update(1.0f);
            actions_[i]->stop();
        } else {
            actions_[i]->update(float(now / length));
        }
    }
}

}  // namespace lark
