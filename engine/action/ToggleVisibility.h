// An instant action that flips its node's visibility.
#pragma once

#include "engine/action/core/ActionInstant.h"

namespace lark {

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    void update(float t) override;
};

}  // namespace lark
