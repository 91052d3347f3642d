/*
 * Makes changes that take no time, such as a callback, a visibility switch, a placement or a
 * removal from the parent. The work sits in update, which ignores the progress it is given, so
 * every call repeats the effect. ActionInstant::step calls it once per step, and composites call
 * it directly.
 */
#include "engine/action/ActionInstant.h"

#include "engine/scene/Node.h"

namespace lark {

CallFunc* CallFunc::create(const std::function<void()>& callback) {
    auto* action = new CallFunc();
    action->callback_ = callback;
    return autoreleased(action);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an action without a callback does nothing.
    if (callback_) {
        callback_();
    }
}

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

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}

void RemoveSelf::update(float) {
    // The target is null before the start and after stop.
    if (target_) {
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (target_) {
        target_->setVisible(false);
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float) {
    if (target_) {
        target_->setVisible(true);
    }
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

void ToggleVisibility::update(float) {
    if (target_) {
        // This reads the current state, so a second update would undo the first.
        target_->setVisible(!target_->isVisible());
    }
}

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
