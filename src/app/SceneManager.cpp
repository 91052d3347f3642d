/*
 * Switches full-screen scenes and keeps the list of scenes that receive broadcasts. Each entry of
 * the list holds one reference, taken on adding and given back on removal; the current scene
 * pointer takes none of its own and relies on that entry.
 */
#include "app/SceneManager.h"

#include <algorithm>

#include "app/BaseScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

SceneManager* SceneManager::getInstance() {
    static SceneManager* instance = new SceneManager();
    return instance;
}

void SceneManager::gotoScene(BaseScene* scene) {
    // A scene whose creation failed arrives here as null: the current scene stays.
    if (!scene) {
        lark::log("gotoScene: no scene to show, staying on the current one");
        return;
    }
    if (currentScene_) {
        removeManagedScene(currentScene_);
        currentScene_ = nullptr;
    }
    lark::Scene* container = lark::Scene::create();
    container->addChild(scene, 0);
    addManagedScene(scene);
    lark::Director::getInstance()->replaceScene(container);
    currentScene_ = scene;
}

void SceneManager::addManagedScene(BaseScene* scene) {
    scene->retain();
    managedScenes_.push_back(scene);
}

void SceneManager::removeManagedScene(BaseScene* scene) {
    auto found = std::find(managedScenes_.begin(), managedScenes_.end(), scene);
    if (found == managedScenes_.end()) {
        return;
    }
    // Erased before the release, which may destroy the scene, so the list does not hold a dead
    // pointer meanwhile.
    managedScenes_.erase(found);
    scene->release();
}

void SceneManager::sendNotify(unsigned int code, void* data) {
    // A scene may change the registry from onNotify; walk a copy.
    std::vector<BaseScene*> scenes = managedScenes_;
    // A scene registered during the walk is not in the copy and misses this broadcast.
    for (BaseScene* scene : scenes) {
        scene->onNotify(code, data);
    }
}
