// A text label drawn with a TrueType font through SDL2_ttf, one line or wrapped to a width.
// The glyphs are white; the label's colour tints them. A missing font leaves it empty.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/TextLayout.h"

namespace lark {

class LabelTTF : public Sprite {
  public:
    /// `wrapWidth` 0 keeps the text on one line (breaking only at '\n'). Never null.
    static LabelTTF* create(const std::string& text, const std::string& fontFile, float fontSize,
                            float wrapWidth = 0.0f,
                            TextHAlignment alignment = TextHAlignment::Left);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    float getFontSize() const { return fontSize_; }
    const std::string& getFontName() const { return fontFile_; }

  protected:
    LabelTTF() = default;
    void initFont(const std::string& fontFile, float fontSize, float wrapWidth,
                  TextHAlignment alignment);
    /// Renders `shown` (which may differ from the text, e.g. a placeholder).
    void renderText(const std::string& shown);

  private:
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    float wrapWidth_ = 0.0f;
    TextHAlignment alignment_ = TextHAlignment::Left;
};

}  // namespace lark
