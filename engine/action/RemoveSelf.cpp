/*
 * Detaches the target from its parent in update(), passing on the cleanup choice; without a target
 * it does nothing.
 */
#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace lark {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}

void RemoveSelf::update(float) {
    if (target_) {
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

}  // namespace lark
