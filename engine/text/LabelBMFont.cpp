#include "engine/text/LabelBMFont.h"

#include <algorithm>

#include "engine/base/MissingAssets.h"
#include "engine/render/QuadMath.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/BMFontConfiguration.h"

namespace lark {

LabelBMFont::LabelBMFont() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelBMFont::~LabelBMFont() {
    for (Texture2D* page : pages_) {
        if (page) {
            page->release();
        }
    }
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    auto* label = new LabelBMFont();
    label->autorelease();
    label->fntFile_ = fntFile;
    label->width_ = width;
    label->alignment_ = alignment;
    label->font_ = BMFontConfiguration::get(fntFile);
    if (!label->font_) {
        MissingAssets::getInstance().report(fntFile);
    } else {
        for (const std::string& pageFile : label->font_->getPageFiles()) {
            Texture2D* page = TextureCache::getInstance()->addImage(pageFile);
            if (page) {
                page->retain();
            }
            label->pages_.push_back(page);
        }
    }
    label->setString(text);
    return label;
}

void LabelBMFont::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    relayout();
}

void LabelBMFont::setDimensions(float width, float height) {
    width_ = width;
    boxHeight_ = std::max(height, 0.0f);
    relayout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

void LabelBMFont::relayout() {
    if (!font_) {
        layout_ = TextLayoutResult{};
        return;
    }
    layout_ = TextLayout::layout(*font_, text_, width_, alignment_);
    if (boxHeight_ > 0.0f) {
        // Lines hang from the top of the box; a glyph reaching below its bottom is cut.
        const float shift = boxHeight_ - layout_.size.height;
        std::erase_if(layout_.glyphs, [&](PlacedGlyph& glyph) {
            glyph.origin.y += shift;
            return glyph.origin.y < 0.0f;
        });
        layout_.size.height = boxHeight_;
        setContentSize(layout_.size);
        return;
    }
    setContentSize(text_.empty() ? Size() : layout_.size);
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& transform) {
    if (layout_.glyphs.empty()) {
        return;
    }
    const Color4B color = quadmath::premultiplied(getDisplayedColor(), getDisplayedOpacity());
    // One batch per page, in page order: the renderer joins each page's glyphs in one call.
    for (size_t page = 0; page < pages_.size(); ++page) {
        Texture2D* texture = pages_[page];
        if (!texture) {
            continue;
        }
        const float w = float(texture->getPixelsWide());
        const float h = float(texture->getPixelsHigh());
        std::vector<Quad> quads;
        for (const PlacedGlyph& glyph : layout_.glyphs) {
            if (size_t(glyph.page) != page) {
                continue;
            }
            const Rect& cell = glyph.cell;
            const Vec2 o = glyph.origin;
            const float u0 = cell.getMinX() / w, u1 = cell.getMaxX() / w;
            const float v0 = cell.getMinY() / h, v1 = cell.getMaxY() / h;
            Quad quad{{o + Vec2(0, cell.size.height), color, Vec2(u0, v0)},
                      {o, color, Vec2(u0, v1)},
                      {o + Vec2(cell.size.width, cell.size.height), color, Vec2(u1, v0)},
                      {o + Vec2(cell.size.width, 0), color, Vec2(u1, v1)}};
            quadmath::transform(quad, transform);
            quads.push_back(quad);
        }
        renderer.drawQuads(texture, blend_, nullptr, quads.data(), quads.size());
    }
}

}  // namespace lark
