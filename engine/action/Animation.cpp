/*
 * Builds the frame list that Animate plays. Frames enter through addSpriteFrame(), which retains
 * them, and the destructor releases one reference per entry, so a frame listed twice is retained
 * and released twice.
 */
#include "engine/action/Animation.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"

namespace lark {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames_) {
        frame->release();
    }
}

// Null frames are skipped, so they add no time to getDuration().
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        frame->retain();
        frames_.push_back(frame);
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) {
        // The rectangle starts at zero and spans the texture's content size.
        addSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    }
}

}  // namespace lark
