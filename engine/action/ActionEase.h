// Easing wrappers: they run an inner action with its progress bent by a curve.
#pragma once

#include "engine/action/Action.h"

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

/// Starts slowly: t^rate.
class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;
    float rate_ = 2.0f;
};

/// Ends slowly: t^(1/rate).
class EaseOut : public EaseIn {
  public:
    static EaseOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;
};

/// Slow at both ends: each half is a scaled t^rate.
class EaseInOut : public EaseIn {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;
};

/// Overshoots the end a little and settles back.
class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

}  // namespace lark
