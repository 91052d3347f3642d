// Starts a test on a clean director with an empty scene already entered, so listeners, timers
// and actions added to it run from the next frame.
#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

inline lark::Scene* startEmptyScene() {
    lark::Director* director = lark::Director::getInstance();
    director->reset();
    lark::Scene* scene = lark::Scene::create();
    director->runWithScene(scene);
    director->stepFrame();
    return scene;
}
