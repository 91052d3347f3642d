// The base of easing wrappers: they run an inner action with its progress bent by a curve.
#pragma once

#include "engine/action/core/ActionInterval.h"

namespace lark {

class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    ~ActionEase() override;

  protected:
    void initWithAction(ActionInterval* action);
    /// The eased progress for the linear progress `t`.
    virtual float ease(float t) const = 0;

    ActionInterval* inner_ = nullptr;
};

}  // namespace lark
