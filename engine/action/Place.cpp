/*
 * Sets the target's position in one go from update(), whatever the progress value and without any
 * blending.
 */
#include "engine/action/Place.h"

#include "engine/scene/Node.h"

namespace lark {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}

void Place::update(float) {
    if (target_) {
        target_->setPosition(position_);
    }
}

}  // namespace lark
