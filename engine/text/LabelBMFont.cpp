/*
 * Shows text in a bitmap font by keeping a finished layout and drawing it page by page. Changing
 * the string, width, box or alignment goes through relayout, which replaces the placed glyphs and
 * the shown line count; draw just turns those glyphs into quads. Positions have y pointing up from
 * the bottom of the label, while glyph cells are measured down the page picture.
 */
#include "engine/text/LabelBMFont.h"

#include <algorithm>
#include <cmath>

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
            // A page that failed to load is stored as null, since dropping it would shift the
            // later pages away from their glyphs' page numbers.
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
        shownLines_ = 0;
        return;
    }
    layout_ = TextLayout::layout(*font_, text_, width_, alignment_);
    shownLines_ = layout_.lineCount;
    if (boxHeight_ > 0.0f) {
        // Lines hang from the top of the box; a line whose height does not fit is left out as a
        // whole (never single glyphs: descenders would vanish from a line that stays).
        const float lineHeight = font_->getLineHeight();
        // The 0.01 absorbs rounding, so a box of exactly n lines shows n. A box of 50 with lines
        // of 20 shows floor(50.01 / 20) = 2.
        shownLines_ =
            std::min(layout_.lineCount,
                     size_t(std::floor((boxHeight_ + 0.01f) / std::max(lineHeight, 1.0f))));
        // Moves the top of the first line from the layout height to the box height: three lines of
        // 20 in a box of 50 shift by -10, putting that top at 50 instead of 60.
        const float shift = boxHeight_ - layout_.size.height;
        std::erase_if(layout_.glyphs, [&](PlacedGlyph& glyph) {
            glyph.origin.y += shift;
            return glyph.line >= shownLines_;
        });
        layout_.size.height = boxHeight_;
        setContentSize(layout_.size);
        return;
    }
    // The layout gives an empty text one blank line, so the size is zeroed here to leave no
    // height.
    setContentSize(text_.empty() ? Size() : layout_.size);
}

// Tries scales from the largest down in steps of 0.05, laying the text out anew each time; with
// the default limits that is at most 11 tries, from 1.0 to 0.5. The box is divided by the scale
// because layout works in the label's own units: a width of 200 at scale 0.8 wraps at 250.
float LabelBMFont::shrinkToFit(float width, float height, float maxScale, float minScale) {
    constexpr float STEP = 0.05f;
    const float top = std::max(maxScale, minScale);
    for (int step = 0;; ++step) {
        float scale = top - STEP * float(step);
        const bool last = scale <= minScale + 0.001f;
        if (last) {
            scale = minScale;
        }
        // Height 0 lifts the limit, so the content height tested below includes the lines a box
        // would cut.
        setDimensions(width / scale, 0.0f);
        const bool fits = getTextWidth() * scale <= width + 0.01f &&
                          getContentSize().height * scale <= height + 0.01f;
        if (fits || last) {
            setDimensions(width / scale, height / scale);
            setScale(scale);
            return scale;
        }
    }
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
