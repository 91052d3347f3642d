// An interval action that does nothing for its duration: a pause in a Sequence.
#pragma once

#include "engine/action/core/ActionInterval.h"

namespace lark {

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
};

}  // namespace lark
