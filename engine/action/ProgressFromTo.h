// An interval action that drives a Progressable node's percentage.
#pragma once

#include "engine/action/core/ActionInterval.h"

namespace lark {

/// Drives a Progressable node's percentage; on any other node it does nothing.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float from_ = 0.0f;
    float to_ = 100.0f;
    bool fromCurrent_ = false;
};

}  // namespace lark
