// An instant action that calls a function.
#pragma once

#include <functional>

#include "engine/action/core/ActionInstant.h"

namespace lark {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(const std::function<void()>& callback);
    void update(float t) override;

  private:
    std::function<void()> callback_;
};

}  // namespace lark
