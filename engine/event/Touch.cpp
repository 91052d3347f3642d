/*
 * Makes autoreleased touches and moves them along, leaving the start point as first set.
 */
#include "engine/event/Touch.h"

namespace lark {

Touch* Touch::create(int id, const Vec2& location, const Vec2& locationInView) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->locationInView_ = locationInView;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location, const Vec2& locationInView) {
    // Saved before location_ is overwritten; the other order would make getDelta() zero.
    previous_ = location_;
    location_ = location;
    locationInView_ = locationInView;
}

}  // namespace lark
