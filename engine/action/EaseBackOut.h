// An easing wrapper that overshoots the end a little and settles back.
#pragma once

#include "engine/action/core/ActionEase.h"

namespace lark {

/// Overshoots the end a little and settles back.
class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);

  protected:
    float ease(float t) const override;
};

}  // namespace lark
