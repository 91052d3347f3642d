#include "battle/ZvBattleOverlay.h"

#include "battle/ZvBattleButton.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

using namespace lark;

ZvBattleOverlay::~ZvBattleOverlay() {
    for (EventListener* listener :
         {static_cast<EventListener*>(keyListener_), static_cast<EventListener*>(touchListener_)}) {
        if (listener) {
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            listener->release();
        }
    }
}

bool ZvBattleOverlay::initOverlay(const Size& dialogSize) {
    if (!Layer::init()) {
        return false;
    }
    const Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(Color4B{0, 0, 0, 133}), 0);
    dialog_ = Node::create();
    dialog_->setContentSize(dialogSize);
    dialog_->setPosition(Vec2(win.width / 2.0f, win.height / 2.0f));
    addChild(dialog_, 1);
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName(
        "cm_dlgbg01.png", Rect(120.0f, 120.0f, 60.0f, 60.0f));
    frame->setContentSize(dialogSize);
    dialog_->addChild(frame, 0);

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->retain();
    keyListener_->onKeyReleased = [this](int keyCode, Event*) {
        if (keyCode == KEY_CODE_BACK) {
            backKeyPressed();
        }
    };
    keyListener_->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener_, this);
    // Claims every touch, so that nothing below the page is touched.
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->onTouchBegan = [](Touch*, Event*) { return true; };
    touchListener_->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
    setVisible(false);
    return true;
}

void ZvBattleOverlay::openOverlay(EventListenerKeyboard* opener) {
    setVisible(true);
    touchListener_->setEnabled(true);
    touchListener_->setSwallowTouches(true);
    opener_ = opener;
    if (opener_) {
        opener_->setEnabled(false);
    }
    keyListener_->setEnabled(true);
    hiding_ = false;
}

void ZvBattleOverlay::closeOverlay() {
    if (opener_) {
        opener_->setEnabled(true);
    }
    setVisible(false);
    touchListener_->setEnabled(false);
    touchListener_->setSwallowTouches(false);
    keyListener_->setEnabled(false);
}

Button* ZvBattleOverlay::addButton(const std::string& normal, const std::string& pressed,
                                   const Vec2& at, std::function<void(Ref*)> onClick) {
    Button* button = ZvBattleButton::create(normal, pressed, std::move(onClick));
    button->setPosition(at);
    dialog_->addChild(button, 1);
    return button;
}
