// A composite action that runs an action again and again until it is stopped.
#pragma once

#include "engine/action/core/ActionInterval.h"

namespace lark {

/// Runs an action again and again until it is stopped.
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }
    ~RepeatForever() override;

  private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace lark
