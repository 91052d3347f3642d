/*
 * Manages the back-key and touch listeners of one overlay, together with the back-key listener of
 * the screen that opened it. attach() comes first, since it creates the listeners that
 * setTouchHandlers(), open() and close() work on. open() then switches the overlay's pair on and
 * the opener off, and close() reverses that; the references held along the way are given up in the
 * destructor.
 */
#include "ui/ZvOverlayInput.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

ZvOverlayInput::~ZvOverlayInput() {
    // The listeners are retained here so that switching them after the overlay's clean-up
    // (which unregisters them) never touches a freed listener.
    for (lark::Ref* listener : {static_cast<lark::Ref*>(keys_), static_cast<lark::Ref*>(touches_),
                                static_cast<lark::Ref*>(opener_)}) {
        if (listener) {
            listener->release();
        }
    }
}

lark::EventListenerKeyboard* ZvOverlayInput::createBackKeyListener(lark::Node* owner,
                                                                   std::function<void()> onBack) {
    auto* keys = lark::EventListenerKeyboard::create();
    keys->onKeyReleased = [onBack = std::move(onBack)](int keyCode, lark::Event*) {
        // An empty onBack is allowed: the key is still heard but nothing runs, which is how
        // ZvInputHold uses it.
        if (keyCode == lark::KEY_CODE_BACK && onBack) {
            onBack();
        }
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, owner);
    return keys;
}

void ZvOverlayInput::attach(lark::Node* owner, std::function<void()> onBack) {
    lark::EventDispatcher* dispatcher = lark::Director::getInstance()->getEventDispatcher();
    keys_ = createBackKeyListener(owner, std::move(onBack));
    keys_->retain();
    keys_->setEnabled(false);

    touches_ = lark::EventListenerTouchOneByOne::create();
    touches_->retain();
    // Returning true claims each touch, but the listener stays off and is not set to swallow until
    // open().
    touches_->onTouchBegan = [](lark::Touch*, lark::Event*) { return true; };
    touches_->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(touches_, owner);
}

void ZvOverlayInput::setTouchHandlers(TouchBegan began, TouchHandler moved, TouchHandler ended,
                                      TouchHandler cancelled) {
    touches_->onTouchBegan = std::move(began);
    touches_->onTouchMoved = std::move(moved);
    touches_->onTouchEnded = std::move(ended);
    touches_->onTouchCancelled = std::move(cancelled);
}

void ZvOverlayInput::open(lark::EventListenerKeyboard* opener) {
    touches_->setEnabled(true);
    touches_->setSwallowTouches(true);
    if (opener) {
        // The opener is remembered so that close() can switch on the same listener; with a null
        // opener this step is skipped.
        lark::safeAssign(opener_, opener);
        opener_->setEnabled(false);
    }
    keys_->setEnabled(true);
}

void ZvOverlayInput::close() {
    if (opener_) {
        opener_->setEnabled(true);
    }
    touches_->setEnabled(false);
    touches_->setSwallowTouches(false);
    keys_->setEnabled(false);
}
