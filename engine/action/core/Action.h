// The base of every action: something a node does over time, stepped by the action manager.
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

}  // namespace lark
