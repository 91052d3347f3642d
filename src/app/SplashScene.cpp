#include "app/SplashScene.h"

#include "app/SceneManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/ZvMainScene.h"

namespace {
const char* const kRunMainKey = "runMain";
}

lark::Scene* SplashScene::scene() {
    lark::Scene* container = lark::Scene::create();
    if (SplashScene* layer = create()) {
        container->addChild(layer);
    }
    return container;
}

SplashScene* SplashScene::create() {
    auto* layer = new SplashScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SplashScene::init() {
    if (!lark::Layer::init()) {
        return false;
    }
    // A missing logo leaves the layer empty; the timer still leads on to the menu.
    lark::Sprite* logo = lark::Sprite::create("bw_splash_logo.png");
    addChild(logo);
    lark::Size win = lark::Director::getInstance()->getWinSize();
    logo->setPosition(win.width / 2, win.height / 2);
    schedule([this](float dt) { runMain(dt); }, 1.0f, kRunMainKey);
    // The second the logo shows is spent decoding the menu's pictures on the side.
    ZvMainScene::preloadSheets();
    return true;
}

void SplashScene::runMain(float) {
    gotoGameScene();
}

void SplashScene::gotoGameScene() {
    unschedule(kRunMainKey);
    SceneManager::getInstance()->gotoScene(ZvMainScene::createAfterPreload());
}
