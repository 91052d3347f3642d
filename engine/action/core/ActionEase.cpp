/*
 * Drives the inner action through update with eased progress; it never calls the inner step, so
 * the inner elapsed time doesn't advance here.
 */
#include "engine/action/core/ActionEase.h"

namespace lark {

void ActionEase::initWithAction(ActionInterval* action) {
    inner_ = action;
    action->retain();
    initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    // Still null if initWithAction never ran.
    if (inner_) {
        inner_->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

}  // namespace lark
