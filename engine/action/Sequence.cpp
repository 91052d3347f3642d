/*
 * Lays the actions end to end on one timeline and maps its own progress to the one whose turn it
 * is. Creation fills the start times and the total length; update then walks current_ forward,
 * starting each action when its turn comes.
 */
#include "engine/action/Sequence.h"

#include <algorithm>

#include "engine/action/core/ActionHelpers.h"

namespace lark {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->actions_ = detail::retainAll(actions);
    double start = 0.0;
    for (FiniteTimeAction* action : sequence->actions_) {
        sequence->startTimes_.push_back(start);
        start += double(action->getDuration());
    }
    sequence->initWithDuration(float(start));
    return autoreleased(sequence);
}

Sequence::~Sequence() {
    detail::releaseAll(actions_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Actions whose turn has not come were never started, and finished ones were already stopped
    // in update.
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = double(t) * double(duration_);
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = startTimes_[current_];
        double length = double(action->getDuration());
        // For actions of 1 s and 2 s at t 0.5, now is 1.5: the first finishes and the second gets
        // 0.25. At t 1 the rest finish whatever the rounding.
        if (t >= 1.0f || now + kActionTimeSlack >= start + length) {
            // Finish this one and hand the rest of the time to the next.
            ++current_;
            // Cleared before the update, so if the action stops this sequence, stop() leaves it to
            // the call below.
            currentStarted_ = false;
            action->update(1.0f);
            action->stop();
            continue;
        }
        // The slack can hand over slightly before start, hence the floor at 0.
        action->update(float(std::max(0.0, (now - start) / length)));
        break;
    }
}

}  // namespace lark
