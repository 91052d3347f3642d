// A polygonal hit shape; the point on an edge counts as inside.
#pragma once

#include <vector>

#include "roles/ZvCollideShape.h"

class ZvCollidePlg : public ZvCollideShape {
  public:
    static ZvCollidePlg* create();
    bool isPtInShape(const lark::Vec2& point, bool mirrored) const override;
    /// Replaces the vertices; `pointCount` follows them.
    void setPoints(std::vector<lark::Vec2> pts);

    std::vector<lark::Vec2> points;
    int16_t pointCount = 0;

  private:
    ZvCollidePlg() { shapeKind = SHAPE_KIND_POLYGON; }
};
