// Owns the registry of managed scenes and makes every switch from one full-screen scene to the
// next.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

class BaseScene;

class SceneManager : public lark::Ref {
  public:
    static SceneManager* getInstance();

    /// Shows `scene` in a new container in place of the running scene, at once:
    /// the previous scene leaves the registry, the new one joins it. Null changes nothing.
    void gotoScene(BaseScene* scene);
    /// Appends and retains; a scene added twice is held twice.
    void addManagedScene(BaseScene* scene);
    /// Releases the first entry equal to `scene`; nothing when it is not registered.
    void removeManagedScene(BaseScene* scene);
    /// onNotify(code, data) on every registered scene, in registry order.
    void sendNotify(unsigned int code, void* data);

    BaseScene* getCurrentScene() const { return currentScene_; }
    const std::vector<BaseScene*>& getManagedScenes() const { return managedScenes_; }

  private:
    SceneManager() = default;

    std::vector<BaseScene*> managedScenes_;
    BaseScene* currentScene_ = nullptr;
};
