// Plays an Animation on a sprite: each frame shows for the animation's delay, loop after loop.
#pragma once

#include "engine/action/Action.h"

namespace lark {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return animation_; }
    /// Index of the frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Animate() override;

  private:
    Animation* animation_ = nullptr;
    SpriteFrame* originalFrame_ = nullptr;
    int currentFrame_ = -1;
};

}  // namespace lark
