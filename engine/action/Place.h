// An instant action that puts its node at a position.
#pragma once

#include "engine/action/core/ActionInstant.h"
#include "engine/base/Types.h"

namespace lark {

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  private:
    Vec2 position_;
};

}  // namespace lark
