// The hit shapes of one animation frame, in the order hit tests try them.
#pragma once

#include <cstdint>

#include "data/ZvRefList.h"
#include "roles/ZvCollideShape.h"

class ZvBlendShapeFrame : public lark::Ref {
  public:
    static ZvBlendShapeFrame* create();
    bool init() { return true; }

    /// Tag of the first shape containing `point`, or -1.
    int16_t checkCollide(const lark::Vec2& point, bool mirrored) const;

    ZvRefList<ZvCollideShape> shapes;

  private:
    ZvBlendShapeFrame() = default;
};
