// The base of actions spread over their duration, with progress update(0..1) following time.
#pragma once

#include "engine/action/core/FiniteTimeAction.h"

namespace lark {

/// An action spread over its duration. Time runs from the first step: an action of one second
/// stepped 60 times by 1/60 s is done on the 60th step.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds run so far.
    double getElapsed() const { return elapsed_; }

  protected:
    void initWithDuration(float duration) { duration_ = duration; }

  private:
    double elapsed_ = 0.0;
};

/// Frame times never sum exactly to a decimal duration; this slack ends an action of n frames
/// on its n-th frame.
inline constexpr double kActionTimeSlack = 1e-6;

}  // namespace lark
