// An action with a duration: the base of interval and instant actions.
#pragma once

#include "engine/action/core/Action.h"

namespace lark {

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

  protected:
    float duration_ = 0.0f;
};

}  // namespace lark
