/*
 * Stores a callback and passes it the current target from update(), skipping the call if either is
 * missing.
 */
#include "engine/action/CallFuncN.h"

namespace lark {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& callback) {
    auto* action = new CallFuncN();
    action->callback_ = callback;
    return autoreleased(action);
}

void CallFuncN::update(float) {
    if (callback_ && target_) {
        callback_(target_);
    }
}

}  // namespace lark
