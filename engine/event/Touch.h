// One finger (or the mouse) on the screen, in design points with y up.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace lark {

class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location, const Vec2& locationInView);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// Window pixels, y down, as the device reported it.
    const Vec2& getLocationInView() const { return locationInView_; }

    /// Moves the touch; the old location becomes the previous one.
    void moveTo(const Vec2& location, const Vec2& locationInView);

  private:
    Touch() = default;

    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
    Vec2 locationInView_;
};

}  // namespace lark
