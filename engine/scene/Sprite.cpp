/*
 * Draws one picture as a quad. Setters that change the picture end in
 * setSpriteFrame(SpriteFrame*), so even a plain texture is wrapped in a frame, and the frame is
 * the sprite's one link to its texture. At draw time getQuad turns the frame's rectangle, trim
 * offset, rotation and flips into four corners, and draw moves those through the given transform
 * and passes them to the renderer.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/MissingAssets.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace lark {

Sprite::Sprite() {
    // The anchor is the middle of the content size. getQuad does not apply it: its corners are
    // measured from the bottom left of the original size.
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (frame_) {
        frame_->release();
    }
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& filename) {
    Sprite* sprite = create();
    sprite->setTexture(filename);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frameName);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* sprite = create();
    if (texture) {
        sprite->setSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
    }
    return sprite;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame empties the sprite but leaves the content size as it was. Any other frame gives
    // its untrimmed size, so trimming in the atlas does not change how large the node is.
    safeAssign(frame_, frame);
    if (frame_) {
        setContentSize(frame_->getOriginalSize());
    }
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        MissingAssets::getInstance().report(frameName);
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
        return;
    }
    setSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

void Sprite::setTexture(const std::string& filename) {
    // A failed load keeps the current picture; addImage has already reported the name.
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) {
        setTexture(texture);
    }
}

Texture2D* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& rect) {
    Texture2D* texture = getTexture();
    if (texture) {
        // The new frame takes its hold on the texture before setSpriteFrame lets the old frame go.
        // It starts unrotated and untrimmed, whatever the old frame was.
        setSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
    }
}

Quad Sprite::getQuad() const {
    Quad quad;
    if (!frame_) {
        return quad;
    }
    const Rect& rect = frame_->getRect();
    const Size& original = frame_->getOriginalSize();
    // The trimmed picture sits inside the original size, shifted by the frame's offset.
    float x = frame_->getOffset().x + (original.width - rect.size.width) * 0.5f;
    float y = frame_->getOffset().y + (original.height - rect.size.height) * 0.5f;
    // Mirrors the margins inside the original size. With original width 100, rectangle width 60
    // and offset 10, x is 10 + 20 = 30, and flipped it is 100 - 30 - 60 = 10.
    if (flippedX_) {
        x = original.width - x - rect.size.width;
    }
    if (flippedY_) {
        y = original.height - y - rect.size.height;
    }
    quad.bl.position = {x, y};
    quad.br.position = {x + rect.size.width, y};
    quad.tl.position = {x, y + rect.size.height};
    quad.tr.position = {x + rect.size.width, y + rect.size.height};

    Texture2D* texture = frame_->getTexture();
    // Without a texture the divisor is 1, so the corner positions can still be computed from the
    // frame's sizes.
    float texW = texture ? float(texture->getPixelsWide()) : 1.0f;
    float texH = texture ? float(texture->getPixelsHigh()) : 1.0f;
    // Texture rows run top to bottom; a rotated frame is stored a quarter turn clockwise.
    float storedW = frame_->isRotated() ? rect.size.height : rect.size.width;
    float storedH = frame_->isRotated() ? rect.size.width : rect.size.height;
    float left = rect.origin.x / texW;
    float right = (rect.origin.x + storedW) / texW;
    float top = rect.origin.y / texH;
    float bottom = (rect.origin.y + storedH) / texH;
    // A rotated 60 x 30 frame at (10,20) covers x 10 to 40 and y 20 to 80 in the texture. The
    // picture's top left is then stored at the region's top right, (40,20).
    if (frame_->isRotated()) {
        quad.tl.texCoord = {right, top};
        quad.tr.texCoord = {right, bottom};
        quad.bl.texCoord = {left, top};
        quad.br.texCoord = {left, bottom};
    } else {
        quad.tl.texCoord = {left, top};
        quad.tr.texCoord = {right, top};
        quad.bl.texCoord = {left, bottom};
        quad.br.texCoord = {right, bottom};
    }
    // The positions above only moved the rectangle; swapping coordinates mirrors the picture
    // within it. Doing this after the rotation mapping lets the same swap serve both storage
    // layouts.
    if (flippedX_) {
        std::swap(quad.tl.texCoord, quad.tr.texCoord);
        std::swap(quad.bl.texCoord, quad.br.texCoord);
    }
    if (flippedY_) {
        std::swap(quad.tl.texCoord, quad.bl.texCoord);
        std::swap(quad.tr.texCoord, quad.br.texCoord);
    }
    // Textures are premultiplied, so the vertex colour is too.
    uint8_t alpha = getDisplayedOpacity();
    const Color3B& c = getDisplayedColor();
    // Multiplying before dividing keeps the integer result useful: 200 * 128 / 255 gives 100,
    // while 128 / 255 alone would give 0.
    Color4B color{uint8_t(c.r * alpha / 255), uint8_t(c.g * alpha / 255),
                  uint8_t(c.b * alpha / 255), alpha};
    quad.tl.color = quad.tr.color = quad.bl.color = quad.br.color = color;
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture2D* texture = getTexture();
    if (!texture) {
        return;
    }
    Quad quad = getQuad();
    for (Vertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        v->position = transform.apply(v->position);
    }
    renderer.drawQuads(texture, blend_, programState_, &quad, 1);
}

}  // namespace lark
