/*
 * Flips on each update, so two updates on the same node cancel out.
 */
#include "engine/action/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace lark {

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

void ToggleVisibility::update(float) {
    if (target_) {
        target_->setVisible(!target_->isVisible());
    }
}

}  // namespace lark
