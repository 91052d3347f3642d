// An interval action that fades a node to an opacity.
#pragma once

#include <cstdint>

#include "engine/action/core/ActionInterval.h"

namespace lark {

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t toOpacity_ = 255;
    uint8_t fromOpacity_ = 255;
};

}  // namespace lark
