// The base of actions with no duration: their whole effect happens in the first step.
#pragma once

#include "engine/action/core/FiniteTimeAction.h"

namespace lark {

/// An action with no duration: its whole effect happens in update(1).
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  private:
    bool done_ = false;
};

}  // namespace lark
