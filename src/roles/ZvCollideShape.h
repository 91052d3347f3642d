// Base of the hit shapes of a blend frame: what an arrow can strike, and its tag (0 body,
// 1 head, 2 or more shield).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

enum ZvShapeKind : int16_t {
    SHAPE_KIND_BALL = 0,
    SHAPE_KIND_POLYGON = 1,
};

class ZvCollideShape : public lark::Ref {
  public:
    virtual bool init() { return true; }
    /// True when `point` (owner's local space) lies in the shape; mirrored owners face right.
    virtual bool isPtInShape(const lark::Vec2& point, bool mirrored) const;

    int16_t shapeKind = SHAPE_KIND_BALL;
    int16_t tag = 0;

  protected:
    ZvCollideShape() = default;
};
