// The base of every action: something a node does over time, stepped by the action manager.
// FiniteTimeAction has a duration; ActionInterval spreads update(0..1) over it; ActionInstant
// does its work in its first step.
#pragma once

#include "engine/base/Ref.h"

namespace lark {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    /// Binds the action to its node and resets it; called when it starts to run.
    virtual void startWithTarget(Node* target);
    /// Called when the action is done or removed.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Applies the state at progress `t`, 0 (start) to 1 (end).
    virtual void update(float t);
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

  private:
    int tag_ = INVALID_TAG;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

  protected:
    float duration_ = 0.0f;
};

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

/// An action with no duration: its whole effect happens in update(1).
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  private:
    bool done_ = false;
};

/// Frame times never sum exactly to a decimal duration; this slack ends an action of n frames
/// on its n-th frame.
inline constexpr double kActionTimeSlack = 1e-6;

}  // namespace lark
