// An interval action that fades a node up to full opacity.
#pragma once

#include "engine/action/FadeTo.h"

namespace lark {

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
};

}  // namespace lark
