#include "scenes/ZvPauseScene.h"

#include "battle/ZvBattleButton.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/ZvSound.h"

using namespace lark;

namespace {

Button* makeButton(const char* normal, const char* pressed, const Vec2& at,
                   std::function<void(Ref*)> callback) {
    Button* button = ZvBattleButton::create(normal, pressed, std::move(callback));
    button->setPosition(at);
    return button;
}

// Where each choice's button sits in the dialog, indexed by the choice.
const Vec2 kButtonSpots[3] = {{0.0f, 140.0f}, {170.0f, 120.0f}, {-170.0f, 120.0f}};

}  // namespace

ZvPauseScene* ZvPauseScene::create() {
    auto* scene = new ZvPauseScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

ZvPauseScene::~ZvPauseScene() {
    for (EventListener* listener :
         {static_cast<EventListener*>(keyListener_), static_cast<EventListener*>(touchListener_)}) {
        if (listener) {
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            listener->release();
        }
    }
}

bool ZvPauseScene::init() {
    if (!Layer::init()) {
        return false;
    }
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* dim = LayerColor::create(Color4B{0, 0, 0, 133});
    addChild(dim, 0);

    dialog_ = Node::create();
    dialog_->setContentSize(Size(610.0f, 580.0f));
    dialog_->setPosition(Vec2(win.width / 2.0f, win.height / 2.0f));
    addChild(dialog_, 1);
    dialog_->addChild(Sprite::createWithSpriteFrameName("cm_dlgbg01.png"), 0);

    buttons_[PAUSE_CHOICE_CONTINUE] =
        makeButton("ps_btn_start.png", "ps_btn_start_on.png", kButtonSpots[PAUSE_CHOICE_CONTINUE],
                   [this](Ref* sender) { menuContinueCallback(sender); });
    buttons_[PAUSE_CHOICE_REPLAY] =
        makeButton("ps_btn_restart.png", "ps_btn_restart_on.png", kButtonSpots[PAUSE_CHOICE_REPLAY],
                   [this](Ref* sender) { menuReplayCallback(sender); });
    buttons_[PAUSE_CHOICE_MENU] =
        makeButton("ps_btn_menu.png", "ps_btn_menu_on.png", kButtonSpots[PAUSE_CHOICE_MENU],
                   [this](Ref* sender) { menuBackToMenuCallback(sender); });
    for (Button* button : buttons_) {
        dialog_->addChild(button, 1);
    }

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
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->onTouchBegan = [](Touch*, Event*) { return true; };
    touchListener_->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
    setVisible(false);
    return true;
}

void ZvPauseScene::showPauseScene(EventListenerKeyboard* opener) {
    choice = PAUSE_CHOICE_CONTINUE;
    setVisible(true);
    touchListener_->setEnabled(true);
    touchListener_->setSwallowTouches(true);
    opener_ = opener;
    if (opener_) {
        opener_->setEnabled(false);
    }
    keyListener_->setEnabled(true);
    dialog_->stopAllActions();
    dialog_->setScale(0.0f);
    dialog_->runAction(
        Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.05f, 1.0f), nullptr));
    hiding_ = false;
}

void ZvPauseScene::hidePauseScene() {
    if (hiding_) {
        return;
    }
    hiding_ = true;
    dialog_->stopAllActions();
    dialog_->runAction(Sequence::create(
        ScaleTo::create(0.2f, 0.0f), CallFunc::create([this] { hidePauseSceneOver(); }), nullptr));
}

void ZvPauseScene::hidePauseSceneOver() {
    if (opener_) {
        opener_->setEnabled(true);
    }
    setVisible(false);
    touchListener_->setEnabled(false);
    touchListener_->setSwallowTouches(false);
    keyListener_->setEnabled(false);
    if (delegate_) {
        delegate_->pauseSceneDismissed();
    }
}

void ZvPauseScene::choose(int value, bool withSound) {
    if (withSound) {
        ZvSound::getInstance()->playGameSound("sounds/se_click");
    }
    choice = value;
    hidePauseScene();
}

void ZvPauseScene::menuContinueCallback(Ref*) {
    choose(PAUSE_CHOICE_CONTINUE, true);
}
void ZvPauseScene::menuReplayCallback(Ref*) {
    choose(PAUSE_CHOICE_REPLAY, true);
}
void ZvPauseScene::menuBackToMenuCallback(Ref*) {
    choose(PAUSE_CHOICE_MENU, true);
}
void ZvPauseScene::backKeyPressed() {
    choose(PAUSE_CHOICE_CONTINUE, false);
}

Vec2 ZvPauseScene::getButtonPosition(int which) const {
    return dialog_->convertToWorldSpace(kButtonSpots[which]);
}
