// An interval action that hops a node to a position.
#pragma once

#include "engine/action/JumpBy.h"
#include "engine/base/Types.h"

namespace lark {

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;

  private:
    Vec2 endPosition_;
};

}  // namespace lark
