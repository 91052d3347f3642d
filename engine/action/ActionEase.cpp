/*
 * Bends the timing of another action: the wrapper keeps the clock, passes its progress through a
 * curve and hands the result to the inner action's update. The inner action is never stepped here,
 * but it is started and stopped with the wrapper.
 */
#include "engine/action/ActionEase.h"

#include <cmath>

namespace lark {

void ActionEase::initWithAction(ActionInterval* action) {
    inner_ = action;
    // This reference is given back in the destructor.
    action->retain();
    initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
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

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut();
    ease->initWithAction(action);
    ease->rate_ = rate;
    ease->autorelease();
    return ease;
}

float EaseInOut::ease(float t) const {
    float doubled = t * 2.0f;
    // Each half is its own power curve, and they meet at 0.5. With rate 2, t 0.25 gives 0.125 and
    // t 0.75 gives 0.875.
    if (doubled < 1.0f) {
        return 0.5f * std::pow(doubled, rate_);
    }
    return 1.0f - 0.5f * std::pow(2.0f - doubled, rate_);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new EaseBackOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

float EaseBackOut::ease(float t) const {
    constexpr float overshoot = 1.70158f;
    float u = t - 1.0f;
    // The curve runs past 1 and settles back: t 0.5 gives about 1.088, while t 1 gives exactly 1.
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

}  // namespace lark
