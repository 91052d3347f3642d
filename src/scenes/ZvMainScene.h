// The main menu. For now a plain meadow-coloured screen on which the back key quits.
#pragma once

#include "app/BaseScene.h"

class ZvMainScene : public BaseScene {
  public:
    static ZvMainScene* create(void* data);
    void onCreate(void* data) override;
    void backKeyPressed();

  private:
    friend class BaseScene;
    ZvMainScene() = default;
};
