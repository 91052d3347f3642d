/*
 * Builds sprite frames, each tying a rectangle to a texture and holding one reference on that
 * texture until the frame is destroyed.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace lark {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // A zero offset and an original size equal to the rectangle leave no margins for
    // Sprite::getQuad to add.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    safeAssign(frame->texture_, texture);
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // Null here lets the caller tell a missing picture from a frame that merely has no texture.
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) {
        texture_->release();
    }
}

}  // namespace lark
