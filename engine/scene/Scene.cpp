/*
 * Builds an autoreleased node the size of the director's window, positioned by its lower left
 * corner although its anchor is the centre.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace lark {

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->init();
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace lark
