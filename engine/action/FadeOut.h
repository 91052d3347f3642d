// An interval action that fades a node out to transparent.
#pragma once

#include "engine/action/FadeTo.h"

namespace lark {

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
};

}  // namespace lark
