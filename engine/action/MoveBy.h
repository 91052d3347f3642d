// An interval action that moves a node by a delta.
#pragma once

#include "engine/action/core/ActionInterval.h"
#include "engine/base/Types.h"

namespace lark {

/// Moves by a delta; several moves on one node add up.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace lark
