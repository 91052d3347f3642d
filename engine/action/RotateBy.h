// An interval action that turns a node by an angle.
#pragma once

#include "engine/action/core/ActionInterval.h"

namespace lark {

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float delta_ = 0.0f;
    float startAngle_ = 0.0f;
};

}  // namespace lark
