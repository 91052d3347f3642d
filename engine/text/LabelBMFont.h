// A text label in a bitmap font (".fnt"): several pages, kerning, line breaks and wrapping at
// a line width, left / centre / right alignment. A missing font leaves the label empty.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace lark {

class BMFontConfiguration;
class Texture2D;

class LabelBMFont : public Node {
  public:
    /// `width` 0 breaks lines only at '\n'. Never null.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               float width = 0.0f, TextHAlignment alignment = TextHAlignment::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setWidth(float width);
    float getWidth() const { return width_; }
    /// Confines the text to a box: lines wrap at `width`, and whole lines that do not fit in
    /// `height` (0 = no limit) are left out; the label takes the box's size, text at its top.
    void setDimensions(float width, float height);
    /// Wraps the text to a box of width x height in the parent's units and shrinks the label
    /// (its scale, from `maxScale` down to `minScale`) until every line fits; at `minScale` the
    /// lines beyond the box are left out. Returns the scale chosen.
    float shrinkToFit(float width, float height, float maxScale = 1.0f, float minScale = 0.5f);
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    const std::string& getFntFile() const { return fntFile_; }
    /// Lines after wrapping (0 for an empty text).
    size_t getLineCount() const { return layout_.lineCount; }
    /// Lines drawn: fewer than getLineCount() when a box left some out.
    size_t getShownLineCount() const { return shownLines_; }
    /// Width of the widest line, in the label's own units (a word longer than the wrapping
    /// width makes it wider than the box).
    float getTextWidth() const { return layout_.widestLine; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~LabelBMFont() override;

  protected:
    LabelBMFont();

  private:
    void relayout();

    std::string text_;
    std::string fntFile_;
    float width_ = 0.0f;
    float boxHeight_ = 0.0f;
    TextHAlignment alignment_ = TextHAlignment::Left;
    const BMFontConfiguration* font_ = nullptr;
    std::vector<Texture2D*> pages_;
    TextLayoutResult layout_;
    size_t shownLines_ = 0;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace lark
