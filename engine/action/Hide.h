// An instant action that hides its node.
#pragma once

#include "engine/action/core/ActionInstant.h"

namespace lark {

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
};

}  // namespace lark
