// An easing wrapper that starts slowly: t^rate.
#pragma once

#include "engine/action/core/ActionEase.h"

namespace lark {

/// Starts slowly: t^rate.
class EaseIn : public ActionEase {
  public:
    static EaseIn* create(ActionInterval* action, float rate);

  protected:
    /// The shared body of create() for EaseIn and the eases built on its rate.
    template <typename Ease>
    static Ease* createWithRate(ActionInterval* action, float rate) {
        auto* ease = new Ease();
        ease->initWithAction(action);
        ease->rate_ = rate;
        ease->autorelease();
        return ease;
    }

    float ease(float t) const override;
    float rate_ = 2.0f;
};

}  // namespace lark
