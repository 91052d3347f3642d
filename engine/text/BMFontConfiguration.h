// A bitmap font read from a BMFont text ".fnt" file: its pages, glyph cells and kerning.
// Parsed once per file and kept for the life of the process.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace lark {

/// One glyph: its cell in a page picture (pixels, y down) and how it sits on the line.
struct BMFontGlyph {
    Rect cell;
    float xOffset = 0.0f;
    float yOffset = 0.0f;  ///< from the top of the line down to the top of the cell
    float xAdvance = 0.0f;
    int page = 0;
};

class BMFontConfiguration {
  public:
    /// The parsed font for a ".fnt" file found through the search paths, parsed once; null when
    /// the file is missing or holds no glyph (looked for again on the next call).
    static const BMFontConfiguration* get(const std::string& fntFile);
    /// Parses the text of a ".fnt" file; `directory` is where its page pictures lie.
    static BMFontConfiguration parse(const std::string& text, const std::string& directory);

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    /// Full paths (or names, when the directory is empty) of the page pictures by page id.
    const std::vector<std::string>& getPageFiles() const { return pageFiles_; }
    const BMFontGlyph* findGlyph(uint32_t codePoint) const;
    /// The extra advance between two characters (negative pulls them together).
    float getKerning(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return glyphs_.size(); }

  private:
    float lineHeight_ = 0.0f;
    float base_ = 0.0f;
    std::vector<std::string> pageFiles_;
    std::unordered_map<uint32_t, BMFontGlyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, float> kerning_;
};

}  // namespace lark
