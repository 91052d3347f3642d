// An interval action that turns a node to an angle.
#pragma once

#include "engine/action/core/ActionInterval.h"

namespace lark {

/// Turns to an angle by the shorter way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float endAngle_ = 0.0f;
    float startAngle_ = 0.0f;
    float delta_ = 0.0f;
};

}  // namespace lark
