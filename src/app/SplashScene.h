// The first thing shown: the studio logo, which gives way to the main menu after one second.
#pragma once

#include "engine/scene/Layer.h"

namespace lark {
class Scene;
}

class SplashScene : public lark::Layer {
  public:
    /// A scene container holding a new splash layer.
    static lark::Scene* scene();
    static SplashScene* create();
    bool init() override;

    void runMain(float dt);
    /// Stops the timer and switches to the main menu.
    void gotoGameScene();

  private:
    SplashScene() = default;
};
