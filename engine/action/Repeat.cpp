/*
 * Plays an inner action several times by mapping its own progress onto the inner one's. It holds a
 * reference to the inner action until destroyed, and starts and stops it anew for each loop.
 */
#include "engine/action/Repeat.h"

#include <algorithm>

namespace lark {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    action->retain();
    repeat->times_ = times;
    repeat->initWithDuration(action->getDuration() * float(times));
    return autoreleased(repeat);
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        inner_->stop();
    }
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double now = double(t) * double(duration_);
    double length = double(inner_->getDuration());
    // One long step can finish several loops: with 3 loops of 1 s, a jump to 2.5 s completes two
    // and leaves the third at 0.5. target_ is tested again each time round because the inner
    // action may stop this one.
    while (target_ && completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double loopStart = double(completed_) * length;
        // At t = 1 the remaining loops are completed whatever the rounding of the times.
        if (t >= 1.0f || now + kActionTimeSlack >= loopStart + length) {
            ++completed_;
            innerStarted_ = false;
            inner_->update(1.0f);
            inner_->stop();
            continue;
        }
        // The slack can end a loop slightly early, which would make the next one's progress
        // negative without the clamp.
        inner_->update(float(std::max(0.0, (now - loopStart) / length)));
        break;
    }
}

}  // namespace lark
