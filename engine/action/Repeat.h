// A composite action that runs an action a set number of times in a row.
#pragma once

#include "engine/action/core/ActionInterval.h"

namespace lark {

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Repeat() override;

  private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

}  // namespace lark
