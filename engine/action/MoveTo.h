// An interval action that moves a node to a position.
#pragma once

#include "engine/action/MoveBy.h"
#include "engine/base/Types.h"

namespace lark {

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

  private:
    Vec2 endPosition_;
};

}  // namespace lark
