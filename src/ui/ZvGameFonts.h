// The game's two text looks: the bitmap font of every caption and message, and the digit
// pictures of figures (20 x 24 cells from '0'; ':' ';' '<' '>' '?' '@' are the signs and
// suffixes drawn in the cells after the digits).
#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/text/TextLayout.h"

namespace lark {
class LabelAtlas;
class LabelBMFont;
}  // namespace lark

class ZvGameFonts {
  public:
    static constexpr const char* TEXT_FONT = "fntHK28_01.fnt";
    static constexpr const char* NUMBER_PICTURE = "numFnt18x24.png";

    /// A caption or message; `width` 0 breaks lines only at '\n'.
    static lark::LabelBMFont* createLabel(
        const std::string& text, float width = 0.0f,
        lark::TextHAlignment alignment = lark::TextHAlignment::Left);
    /// The dark brown of text on the cream dialog panels, where the white font is hard to read.
    static constexpr lark::Color3B INK_COLOR{78, 52, 36};

    /// A caption or message in INK_COLOR, for the cream panels.
    static lark::LabelBMFont* createInkLabel(
        const std::string& text, float width = 0.0f,
        lark::TextHAlignment alignment = lark::TextHAlignment::Left);
    /// A figure in the small digit pictures.
    static lark::LabelAtlas* createNumberLabel(const std::string& text);
    static lark::LabelAtlas* createNumberLabel(int value);
};
