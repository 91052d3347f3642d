#include "scenes/ZvMainScene.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

ZvMainScene* ZvMainScene::create(void* data) {
    return createManaged<ZvMainScene>(data);
}

void ZvMainScene::onCreate(void*) {
    addChild(lark::LayerColor::create(lark::Color4B{86, 140, 62, 255}));
    auto* keys = lark::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode, lark::Event*) {
        if (keyCode == lark::KEY_CODE_BACK) {
            backKeyPressed();
        }
    };
    lark::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
}

void ZvMainScene::backKeyPressed() {
    lark::Director::getInstance()->end();
}
