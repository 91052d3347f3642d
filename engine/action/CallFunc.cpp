/*
 * Stores a callback and runs it from update(), whatever the progress value; an empty one is
 * skipped.
 */
#include "engine/action/CallFunc.h"

namespace lark {

CallFunc* CallFunc::create(const std::function<void()>& callback) {
    auto* action = new CallFunc();
    action->callback_ = callback;
    return autoreleased(action);
}

void CallFunc::update(float) {
    if (callback_) {
        callback_();
    }
}

}  // namespace lark
