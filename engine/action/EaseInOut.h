// An easing wrapper that is slow at both ends.
#pragma once

#include "engine/action/EaseIn.h"

namespace lark {

/// Slow at both ends: each half is a scaled t^rate.
class EaseInOut : public EaseIn {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;
};

}  // namespace lark
