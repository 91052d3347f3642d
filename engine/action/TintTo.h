// An interval action that tints a node to a colour.
#pragma once

#include <cstdint>

#include "engine/action/core/ActionInterval.h"
#include "engine/base/Types.h"

namespace lark {

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color) {
        return create(duration, color.r, color.g, color.b);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B to_;
    Color3B from_;
};

}  // namespace lark
