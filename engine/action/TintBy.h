// An interval action that shifts a node's colour by a delta per channel.
#pragma once

#include <cstdint>

#include "engine/action/core/ActionInterval.h"
#include "engine/base/Types.h"

namespace lark {

class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B from_;
};

}  // namespace lark
