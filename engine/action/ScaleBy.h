// An interval action that multiplies a node's scale by a factor.
#pragma once

#include "engine/action/ScaleTo.h"

namespace lark {

/// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
};

}  // namespace lark
