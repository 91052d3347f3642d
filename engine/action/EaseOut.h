// An easing wrapper that ends slowly: t^(1/rate).
#pragma once

#include "engine/action/EaseIn.h"

namespace lark {

/// Ends slowly: t^(1/rate).
class EaseOut : public EaseIn {
  public:
    static EaseOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;
};

}  // namespace lark
