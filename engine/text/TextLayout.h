// Lays a UTF-8 text out in a bitmap font: line breaks, word wrapping at a line width (Chinese
// and Japanese characters may break anywhere), kerning and per-line alignment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace lark {

class BMFontConfiguration;

enum class TextHAlignment { Left, Center, Right };

/// One glyph placed in label space (origin at the lower left of the label, y up).
struct PlacedGlyph {
    int page = 0;
    Rect cell;        ///< in the page picture, pixels, y down
    Vec2 origin;      ///< lower left corner of the glyph in the label
    size_t line = 0;  ///< 0 for the first line
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Size size;
    size_t lineCount = 0;
    float widestLine = 0.0f;  ///< may exceed a wrapping width when one word is longer
};

class TextLayout {
  public:
    /// `lineWidth` 0 means lines only break at '\n'.
    static TextLayoutResult layout(const BMFontConfiguration& font, const std::string& utf8,
                                   float lineWidth, TextHAlignment alignment);
    /// The code points of a UTF-8 text; malformed bytes are skipped.
    static std::vector<uint32_t> decodeUtf8(const std::string& utf8);
};

}  // namespace lark
