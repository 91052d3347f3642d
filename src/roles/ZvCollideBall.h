// A round hit shape: a centre and a radius, edge included.
#pragma once

#include "roles/ZvCollideShape.h"

class ZvCollideBall : public ZvCollideShape {
  public:
    static ZvCollideBall* create();
    bool isPtInShape(const lark::Vec2& point, bool mirrored) const override;

    lark::Vec2 center;
    float radius = 0.0f;

  private:
    ZvCollideBall() { shapeKind = SHAPE_KIND_BALL; }
};
