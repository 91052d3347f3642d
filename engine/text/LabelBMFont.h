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
    /// Confines the text to a box: lines wrap at `width`, and lines that do not fit in
    /// `height` (0 = no limit) are left out; the label takes the box's size, text at its top.
    void setDimensions(float width, float height);
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    const std::string& getFntFile() const { return fntFile_; }
    /// Lines after wrapping (0 for an empty text).
    size_t getLineCount() const { return layout_.lineCount; }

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
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace lark
