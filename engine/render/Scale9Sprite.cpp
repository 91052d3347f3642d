/*
 * Cuts a picture into a 3 x 3 grid and draws the cells as up to nine quads in one call. The create
 * functions all end in createWithSpriteFrame(), which accepts a null frame; draw() then returns
 * early. draw() works out four column and four row edges twice, once in picture pixels and once in
 * the node, and pairs them by index. The grid is rebuilt on each draw, so changes of size, insets
 * or frame need no further call.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>
#include <array>

#include "engine/base/MissingAssets.h"
#include "engine/render/QuadMath.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace lark {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scale9Sprite::~Scale9Sprite() {
    if (frame_) {
        frame_->release();
    }
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    sprite->autorelease();
    sprite->capInsets_ = capInsets;
    sprite->setSpriteFrame(frame);
    return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    SpriteFrame* frame = nullptr;
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file)) {
        frame =
            SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // The name is reported as missing, but creation goes on with a null frame, so callers still
    // get a node they can place and size.
    if (!frame) {
        MissingAssets::getInstance().report(frameName);
    }
    return createWithSpriteFrame(frame, capInsets);
}

// Also resets the content size to the picture's own, so setPreferredSize() has to come after a
// change of frame, not before it.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    safeAssign(frame_, frame);
    setContentSize(getOriginalSize());
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getRect().size : Size();
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!frame_ || !frame_->getTexture()) {
        return;
    }
    const Size picture = getOriginalSize();
    Rect centre = capInsets_;
    // Either side being empty is enough to replace the whole rectangle. For a 30 x 30 picture the
    // centre then runs from 10 to 20 on both axes.
    if (centre.size.width <= 0 || centre.size.height <= 0) {
        centre = Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
    }
    // Column and row edges in picture pixels (rows from the top) ...
    const std::array<float, 4> srcX = {0, centre.getMinX(), centre.getMaxX(), picture.width};
    // These edges stay in upright frame pixels even when the frame is stored rotated; texCoordOf
    // does the turning.
    const std::array<float, 4> srcY = {0, centre.getMinY(), centre.getMaxY(), picture.height};
    // ... and in the node (rows from the bottom). Corners keep their size; when the node is
    // smaller than two corners, they shrink together instead of overlapping.
    const Size size = getContentSize();
    const float left = srcX[1];
    const float right = picture.width - srcX[2];
    const float top = srcY[1];
    const float bottom = picture.height - srcY[2];
    // With corners 10 wide on both sides, a node 100 wide gets column edges 0, 10, 90, 100. A node
    // 10 wide gives a shrink of 0.5 and edges 0, 5, 5, 10, so the middle column vanishes. For
    // sizes of zero or more, the division is reached only when the corners' sum is above zero.
    const float shrinkX = left + right > size.width ? size.width / (left + right) : 1.0f;
    const float shrinkY = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;
    const std::array<float, 4> dstX = {0, left * shrinkX, size.width - right * shrinkX, size.width};
    // Listed from the top to match srcY, while y grows upwards, so the values fall: height 100
    // with corners 10 high gives 100, 90, 10, 0.
    const std::array<float, 4> dstY = {size.height, size.height - top * shrinkY, bottom * shrinkY,
                                       0};

    const Color4B color = quadmath::premultiplied(getDisplayedColor(), getDisplayedOpacity());
    std::array<Quad, 9> quads;
    size_t count = 0;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t col = 0; col < 3; ++col) {
            // Skips cells with no area, such as the corner cells of insets that touch the
            // picture's edge or a middle squeezed to nothing. `count` therefore runs apart from
            // row and col, and the quads stay packed at the front of the array.
            if (dstX[col + 1] - dstX[col] <= 0 || dstY[row] - dstY[row + 1] <= 0) {
                continue;
            }
            // Takes edge indices, not cell indices: cell (col, row) uses edges col and col + 1,
            // row and row + 1. The same indices pick the node position and the picture pixel,
            // which ties each corner to its texel.
            auto corner = [&](size_t c, size_t r) {
                return Vertex{transform.apply(Vec2(dstX[c], dstY[r])), color,
                              quadmath::texCoordOf(*frame_, Vec2(srcX[c], srcY[r]))};
            };
            quads[count++] = Quad{corner(col, row), corner(col, row + 1), corner(col + 1, row),
                                  corner(col + 1, row + 1)};
        }
    }
    // Only the first `count` quads are filled in. The null program selects the default textured
    // one.
    renderer.drawQuads(frame_->getTexture(), blend_, nullptr, quads.data(), count);
}

}  // namespace lark
