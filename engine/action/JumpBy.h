// An interval action that hops a node along while moving it by a delta.
#pragma once

#include "engine/action/core/ActionInterval.h"
#include "engine/base/Types.h"

namespace lark {

/// Parabolic hops: `jumps` arcs of `height` while moving by `delta`.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace lark
