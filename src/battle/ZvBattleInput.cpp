#include "battle/ZvBattleInput.h"

#include "battle/ZvAimControl.h"
#include "battle/ZvBattleKeys.h"
#include "battle/ZvItemBag.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"

using namespace lark;

ZvBattleInput::~ZvBattleInput() {
    for (EventListener* listener :
         {static_cast<EventListener*>(keyListener_), static_cast<EventListener*>(touchListener_)}) {
        if (listener) {
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            listener->release();
        }
    }
}

void ZvBattleInput::attach(Node* scene) {
    registerKeys(scene);
    registerTouches(scene);
}

void ZvBattleInput::registerKeys(Node* scene) {
    keyListener_ = EventListenerKeyboard::create();
    // The battle's keys are its own while it is played: menus under it do not hear them.
    keyListener_->onKeyPressed = [this](int keyCode, Event* event) {
        if (isTakingKeys() && keys_.keyPressed(keyCode)) {
            event->stopPropagation();
            syncWheelHeld();
        }
    };
    keyListener_->onKeyReleased = [this](int keyCode, Event* event) {
        if (keyCode == KEY_CODE_BACK) {
            if (onBack) {
                onBack();
            }
        } else if (keys_.keyReleased(keyCode)) {
            event->stopPropagation();
            syncWheelHeld();
        }
    };
    keyListener_->onFocusLost = [this](Event*) {
        // Under the title curtain too: the stage runs there, raiders come and strike.
        if (playing() && onAway) {
            onAway();
        }
    };
    keyListener_->onStickMoved = [this](const Vec2& stick, Event* event) {
        keys_.stickMoved(isTakingKeys() ? stick : Vec2());
        event->stopPropagation();
    };
    keyListener_->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keyListener_, scene);
}

void ZvBattleInput::registerTouches(Node* scene) {
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    touchListener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    touchListener_->onTouchEnded = [this](Touch* t, Event*) {
        if (isFollowing(t)) {
            touchEnded();
        }
    };
    touchListener_->onTouchCancelled = [this](Touch* t, Event*) {
        if (isFollowing(t)) {
            touchCancelled();
        }
    };
    touchListener_->retain();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_, scene);
}

void ZvBattleInput::syncWheelHeld() {
    aim_.setWheelHeld(fingerOnWheel() || keys_.isDrawHeld());
}

void ZvBattleInput::steer() {
    keys_.update(fingerOnWheel());
}

void ZvBattleInput::dragBag(float dt) {
    if (touchActive_ && bagTouch_) {
        bag_.updateDrag(dt, touchPos_);
    }
}

void ZvBattleInput::releaseAll() {
    if (touchActive_ && bagTouch_) {
        bag_.touchCancelled();  // its target marker must not stay on the field
    }
    touchActive_ = false;
    keys_.releaseAll();
    syncWheelHeld();
}

void ZvBattleInput::releaseKeys() {
    keys_.cancelAll();
    syncWheelHeld();
}

// ---- touches: the bag or the wheel ----------------------------------------------------------

bool ZvBattleInput::isFollowing(const Touch* touch) const {
    return touchActive_ && touch->getId() == touchId_;
}

bool ZvBattleInput::touchBegan(Touch* touch) {
    if (touchActive_) {
        // One finger plays at a time: a second one would take over the draw or the drag, and
        // the first one's release would then be nobody's, leaving the bow drawn and the aim
        // drifting. It is not claimed, so its moves and release never come here.
        return false;
    }
    if (covered()) {
        return true;  // claimed, but nothing happens, not even on release
    }
    bagTouch_ = false;
    touchActive_ = true;
    touchId_ = touch->getId();
    syncWheelHeld();
    bag_.touchStarted();
    touchPos_ = touch->getLocation();
    if (!playing()) {
        return true;
    }
    if (bag_.isOnBagBox(touchPos_)) {
        bag_.touchBegan(touchPos_);
        bagTouch_ = true;
        syncWheelHeld();
        return true;
    }
    if (bag_.isBagExpanded()) {
        bag_.collapseBagBox();
    }
    aim_.wheelDown(touchPos_);
    return true;
}

void ZvBattleInput::touchMoved(Touch* touch) {
    if (!isFollowing(touch)) {
        return;
    }
    touchPos_ = touch->getLocation();
    if (!playing()) {
        return;
    }
    if (bagTouch_) {
        bag_.touchMoved(touchPos_);
    } else {
        aim_.onControlWheel(touchPos_);
    }
}

void ZvBattleInput::touchEnded() {
    if (!touchActive_) {
        return;
    }
    touchActive_ = false;
    syncWheelHeld();
    if (!playing()) {
        return;
    }
    if (bagTouch_) {
        bag_.touchEnded(touchPos_);
        return;
    }
    aim_.wheelUp();
}

void ZvBattleInput::touchCancelled() {
    if (!touchActive_) {
        return;
    }
    touchActive_ = false;
    syncWheelHeld();
    if (bagTouch_) {
        bag_.touchCancelled();
    } else {
        aim_.wheelCancelled();
    }
}
