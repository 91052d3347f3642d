/*
 * Adds a parabola to a straight move, working from the start position and progress at each update.
 */
#include "engine/action/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace lark {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    action->height_ = height;
    // With zero jumps frac would stay 0 and the node would never leave the straight line.
    action->jumps_ = std::max(1, jumps);
    return autoreleased(action);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) {
        return;
    }
    float frac = std::fmod(t * float(jumps_), 1.0f);
    if (t >= 1.0f) {
        frac = 0.0f;  // land exactly, not at the top of a new hop
    }
    // The peak is at frac 0.5, where 4 * 0.5 * 0.5 is 1: with 2 jumps, t = 0.25 gives the full
    // height.
    float hop = height_ * 4.0f * frac * (1.0f - frac);
    Vec2 current = target_->getPosition();
    // Shifts the start by whatever else moved the node since the last step, so that movement is
    // kept.
    startPosition_ += current - previousPosition_;
    Vec2 next = startPosition_ + Vec2(delta_.x * t, delta_.y * t + hop);
    target_->setPosition(next);
    previousPosition_ = next;
}

}  // namespace lark
