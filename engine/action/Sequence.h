// A composite action that runs its actions one after another.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/action/core/ActionInterval.h"

namespace lark {

/// Runs its actions one after another; the time left over by one goes to the next.
class Sequence : public ActionInterval {
  public:
    /// Null entries are skipped, so `Sequence::create(a, b, nullptr)` also works.
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Sequence() override;

  private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> startTimes_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace lark
