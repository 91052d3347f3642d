/*
 * Turns progress into a frame index and hands that frame to the target sprite. create() derives
 * the duration from the animation's length and loops, startWithTarget() remembers the sprite's
 * frame, and stop() puts it back if the animation asks for that. On a node that is not a Sprite,
 * no frame is set.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace lark {

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    safeAssign(animate->animation_, animation);
    float loops = float(std::max(1u, animation ? animation->getLoops() : 1u));
    // 4 frames at 0.1 s with 2 loops last 0.8 s; a null animation gives 0.
    animate->initWithDuration(animation ? animation->getDuration() * loops : 0.0f);
    animate->autorelease();
    return animate;
}

Animate::~Animate() {
    if (animation_) {
        animation_->release();
    }
    if (originalFrame_) {
        originalFrame_->release();
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    currentFrame_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    safeAssign(originalFrame_, sprite ? sprite->getSpriteFrame() : nullptr);
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_ && animation_->getRestoreOriginalFrame() && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_);
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->getFrames().empty()) {
        return;
    }
    const auto& frames = animation_->getFrames();
    int count = int(frames.size());
    int index = count - 1;  // the last frame stays at the end
    if (t < 1.0f) {
        float loops = float(std::max(1u, animation_->getLoops()));
        float withinLoop = std::fmod(t * loops, 1.0f);
        // With 4 frames and 2 loops, t = 0.625 is 0.25 of the way through the second loop, so
        // index 1. The small addend keeps rounding from landing one frame early.
        index = std::min(count - 1, int(withinLoop * float(count) + 1e-4f));
    }
    if (index != currentFrame_) {
        currentFrame_ = index;
        sprite->setSpriteFrame(frames[size_t(index)]);
    }
}

}  // namespace lark
