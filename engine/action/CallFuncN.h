// An instant action that calls a function with the node it runs on.
#pragma once

#include <functional>

#include "engine/action/core/ActionInstant.h"

namespace lark {

/// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(const std::function<void(Node*)>& callback);
    void update(float t) override;

  private:
    std::function<void(Node*)> callback_;
};

}  // namespace lark
