// An instant action that shows its node.
#pragma once

#include "engine/action/core/ActionInstant.h"

namespace lark {

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
};

}  // namespace lark
