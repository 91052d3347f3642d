// An instant action that removes its node from the parent.
#pragma once

#include "engine/action/core/ActionInstant.h"

namespace lark {

class RemoveSelf : public ActionInstant {
  public:
    /// With `cleanup` the node's actions, timers and listeners stop too.
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  private:
    bool cleanup_ = true;
};

}  // namespace lark
