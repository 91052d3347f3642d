/*
 * Draws text as a row of equal cells cut from one picture. Setting the string stores it and sizes
 * the node; draw then rebuilds the quads from the string's bytes on each call, so no geometry is
 * kept between frames. Bytes are not decoded: a character of several UTF-8 bytes takes up several
 * cells.
 */
#include "engine/text/LabelAtlas.h"

#include <algorithm>
#include <vector>

#include "engine/render/QuadMath.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace lark {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startCharMap) {
    auto* label = new LabelAtlas();
    label->autorelease();
    // Both sizes are clamped to at least 1 because draw divides the picture size by them.
    label->itemWidth_ = std::max(itemWidth, 1);
    label->itemHeight_ = std::max(itemHeight, 1);
    label->startChar_ = startCharMap;
    safeAssign(label->texture_, TextureCache::getInstance()->addImage(charMapFile));
    label->setString(text);
    return label;
}

LabelAtlas::~LabelAtlas() {
    if (texture_) {
        texture_->release();
    }
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(float(itemWidth_) * float(text_.size()), float(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_ || text_.empty()) {
        return;
    }
    const int columns = std::max(texture_->getPixelsWide() / itemWidth_, 1);
    const int rows = texture_->getPixelsHigh() / itemHeight_;
    const float w = float(texture_->getPixelsWide());
    const float h = float(texture_->getPixelsHigh());
    const auto cellW = float(itemWidth_);
    const auto cellH = float(itemHeight_);
    const Color4B color = quadmath::premultiplied(getDisplayedColor(), getDisplayedOpacity());
    std::vector<Quad> quads;
    for (size_t i = 0; i < text_.size(); ++i) {
        // The cast to uint8_t keeps bytes above 127 from turning negative where char is signed.
        // Cells are numbered row by row: with start '0' and four columns, '7' gives index 7, which
        // is column 3 of row 1.
        const int index = int(uint8_t(text_[i])) - startChar_;
        // A character the picture has no cell for keeps its place, blank.
        if (index < 0 || index >= columns * rows) {
            continue;
        }
        const float u0 = float(index % columns) * cellW / w;
        const float v0 = float(index / columns) * cellH / h;
        const float u1 = u0 + cellW / w;
        const float v1 = v0 + cellH / h;
        const float x = float(i) * cellW;
        // Vertex y grows upward while v grows down the picture, so the upper corners take v0.
        Quad quad{{Vec2(x, cellH), color, Vec2(u0, v0)},
                  {Vec2(x, 0), color, Vec2(u0, v1)},
                  {Vec2(x + cellW, cellH), color, Vec2(u1, v0)},
                  {Vec2(x + cellW, 0), color, Vec2(u1, v1)}};
        quadmath::transform(quad, transform);
        quads.push_back(quad);
    }
    renderer.drawQuads(texture_, blend_, nullptr, quads.data(), quads.size());
}

}  // namespace lark
