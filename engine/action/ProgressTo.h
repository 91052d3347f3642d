// An interval action that drives a Progressable node from its current percentage.
#pragma once

#include "engine/action/ProgressFromTo.h"

namespace lark {

/// Progresses from the node's current percentage.
class ProgressTo : public ProgressFromTo {
  public:
    static ProgressTo* create(float duration, float toPercentage);
};

}  // namespace lark
