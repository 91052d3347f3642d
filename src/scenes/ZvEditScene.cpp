#include "scenes/ZvEditScene.h"

#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/SpriteFrameCache.h"
#include "save/ZvGameDatas.h"
#include "scenes/EditSceneReader.h"
#include "scenes/ZvMainScene.h"

using namespace lark;

ZvEditScene* ZvEditScene::createWithCsbFile() {
    // The layout's pictures are frames of the common sheet.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tpCommon.plist");
    LayoutLoader* loader = LayoutLoader::getInstance();
    EditSceneReader::registerReader();
    Node* root = loader->createNode(kLayoutFile);
    auto* scene = dynamic_cast<ZvEditScene*>(root);
    if (!scene) {
        lark::log("the editor's layout %s has no editor scene at its root", kLayoutFile);
        return nullptr;  // an autoreleased root of another class goes with the pool
    }
    scene->setPosition(Vec2(0.0f, 0.0f));
    scene->onCreate(nullptr);
    return scene;
}

ZvEditScene* ZvEditScene::create(void* data) {
    return createInitialised<ZvEditScene>(data);
}

LayoutCallbackHandler::Callback ZvEditScene::onLocateCallback(const std::string& name) {
    if (name == "onEvent") {
        return [this](Ref* sender, Widget::TouchEventType type) { onCsEvent(sender, type); };
    }
    if (name == "onTouch") {
        return [this](Ref* sender, Widget::TouchEventType type) { onCsTouch(sender, type); };
    }
    if (name == "onEditMode") {
        return [this](Ref* sender, Widget::TouchEventType type) { onEditModeClick(sender, type); };
    }
    return nullptr;
}

// The editor's tools are not built yet: its callbacks are there for the layout to name.
void ZvEditScene::onCsEvent(Ref*, Widget::TouchEventType) {}
void ZvEditScene::onCsTouch(Ref*, Widget::TouchEventType) {}
void ZvEditScene::onEditModeClick(Ref*, Widget::TouchEventType) {}

void ZvEditScene::onCreate(void*) {
    created_ = true;
    // No physics world: nothing in the game simulates bodies, and the editor steps none.
    initStageDatas();
    // A full-screen scene, so no opener's keys to switch off.
    input_.attach(this, [this] { backKeyPressed(); });
    input_.setTouchHandlers([this](Touch* t, Event* e) { return onTouchBegan(t, e); },
                            [this](Touch* t, Event* e) { onTouchMoved(t, e); },
                            [this](Touch* t, Event* e) { onTouchEnded(t, e); },
                            [this](Touch* t, Event* e) { onTouchEnded(t, e); });
    input_.open(nullptr);
}

void ZvEditScene::onNotify(unsigned int, void*) {}

void ZvEditScene::initStageDatas() {}

void ZvEditScene::onEnter() {
    BaseScene::onEnter();
    scheduleUpdate();
}

void ZvEditScene::onExit() {
    cleanUpScene();
    BaseScene::onExit();
}

void ZvEditScene::cleanUpScene() {
    unscheduleUpdate();
}

void ZvEditScene::update(float) {}

void ZvEditScene::backKeyPressed() {
    ZvGameDatas::getInstance()->FlushGameData();
    SceneManager::getInstance()->gotoScene(ZvMainScene::create(nullptr));
}

bool ZvEditScene::onTouchBegan(Touch*, Event*) {
    return true;
}

void ZvEditScene::onTouchMoved(Touch*, Event*) {}

void ZvEditScene::onTouchEnded(Touch*, Event*) {}
