// A composite action that runs its actions together.
#pragma once

#include <vector>

#include "engine/action/core/ActionInterval.h"

namespace lark {

/// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Spawn() override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

}  // namespace lark
