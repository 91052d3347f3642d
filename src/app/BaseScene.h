// The base of every managed full-screen scene (main menu, stage selector, battle, editor) and
// of the pages shown over them; also the tree searches the scenes use.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class BaseScene : public lark::Node {
  public:
    /// A plain scene: null when its initialisation fails.
    static BaseScene* create(void* data);

    /// Every managed scene's factory: construct, initialise with `data` (null and destroyed
    /// on failure), autorelease, place at the origin, then onCreate(data) once.
    template <typename SceneClass>
    static SceneClass* createManaged(void* data) {
        SceneClass* scene = createInitialised<SceneClass>(data);
        if (scene) {
            scene->setPosition(lark::Vec2::ZERO);
            scene->onCreate(data);
        }
        return scene;
    }
    /// Construct, initialise with `data` (null and destroyed on failure), autorelease; the
    /// caller places the scene and calls onCreate.
    template <typename SceneClass>
    static SceneClass* createInitialised(void* data) {
        auto* scene = new SceneClass();
        if (!scene->initWithData(data)) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    /// The first node of the subtree, in pre-order, whose tag (name) matches; null if none.
    static lark::Node* seekNodeByTag(lark::Node* root, int tag);
    static lark::Node* seekNodeByName(lark::Node* root, const std::string& name);

    /// Initialises the node; subclasses build on it and may fail.
    virtual bool initWithData(void* data);
    /// A broadcast from SceneManager::sendNotify.
    virtual void onNotify(unsigned int code, void* data);
    /// Stops the scene's own activity (actions, timers) before it goes away.
    virtual void cleanUpScene();
    /// Builds the content, right after a successful creation.
    virtual void onCreate(void* data);

  protected:
    BaseScene() = default;
};
