/*
 * Runs the inner action round after round: steps go straight to it, and once it reports done it is
 * stopped and restarted on the same node.
 */
#include "engine/action/RepeatForever.h"

#include <algorithm>

namespace lark {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    action->retain();
    return autoreleased(repeat);
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // The inner step may have stopped this action and cleared target_, so a restart needs a node
    // as well as a finished round.
    if (!target_ || !inner_->isDone()) {
        return;
    }
    // Start the next round with the time the last one overran, so the rhythm never drifts.
    double overrun = std::max(0.0, inner_->getElapsed() - double(inner_->getDuration()));
    inner_->stop();
    inner_->startWithTarget(target_);
    // An inner action of 1 s that reached 1.25 s begins its next round at 0.25 s.
    if (inner_->getDuration() > 0.0f && overrun > 0.0) {
        inner_->step(float(overrun));
    }
}

}  // namespace lark
