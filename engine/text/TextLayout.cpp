/*
 * Turns UTF-8 text into placed glyphs for a bitmap font. layout decodes the bytes to code points,
 * cuts them into paragraphs at '\n', wraps each one to the line width, then walks the finished
 * lines with a pen and records a position for each glyph that has a visible cell. Wrapping and
 * placing both measure with advanceOf, so their widths agree. Nothing is kept between calls.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/BMFontConfiguration.h"

namespace lark {

namespace {

using Line = std::vector<uint32_t>;

// A plain threshold: code points from here up, such as Chinese characters, kana and Hangul
// syllables, become words of their own, apart from the closing marks below.
bool breaksAnywhere(uint32_t c) {
    return c >= 0x2E80;
}

// Chinese and Japanese punctuation that closes what comes before it never begins a line: it
// goes down with the character it follows ("敌人。", not "。" alone on the next line).
bool closesAPhrase(uint32_t c) {
    static constexpr uint32_t closing[] = {0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011,
                                           0x3015, 0x3017, 0x301F, 0x30FC, 0x2026, 0x201D, 0x2019,
                                           0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F,
                                           0xFF3D, 0xFF5D, 0xFF60, 0xFF63};
    return std::find(std::begin(closing), std::end(closing), c) != std::end(closing);
}

// A next of 0 means the line ends here, so no kerning is added. A character the font lacks adds no
// advance.
float advanceOf(const BMFontConfiguration& font, uint32_t c, uint32_t next) {
    const BMFontGlyph* glyph = font.findGlyph(c);
    float advance = glyph ? glyph->xAdvance : 0.0f;
    return advance + (next != 0 ? font.getKerning(c, next) : 0.0f);
}

float widthOf(const BMFontConfiguration& font, const Line& line) {
    float width = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        width += advanceOf(font, line[i], i + 1 < line.size() ? line[i + 1] : 0);
    }
    return width;
}

/// Words are runs without spaces; a wide (CJK) character is a word of its own.
std::vector<Line> splitWords(const Line& paragraph) {
    std::vector<Line> words;
    Line current;
    for (uint32_t c : paragraph) {
        // A closing mark joins the finished word before it, but not a space: "ab 敌人。" splits into
        // "ab", " ", "敌" and "人。".
        if (closesAPhrase(c) && current.empty() && !words.empty() && words.back() != Line{' '}) {
            words.back().push_back(c);
        } else if (closesAPhrase(c) && !current.empty()) {
            // The word stays open, so the curly apostrophe in "don’t" does not split it.
            current.push_back(c);
        } else if (c == ' ' || breaksAnywhere(c)) {
            if (!current.empty()) {
                words.push_back(current);
                current.clear();
            }
            words.push_back(Line{c});
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        words.push_back(current);
    }
    return words;
}

void trimTrailingSpaces(Line& line) {
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
}

std::vector<Line> wrap(const BMFontConfiguration& font, const Line& paragraph, float lineWidth) {
    if (lineWidth <= 0.0f) {
        return {paragraph};
    }
    std::vector<Line> lines;
    Line line;
    for (const Line& word : splitWords(paragraph)) {
        if (line.empty() && word == Line{' '}) {
            continue;  // a wrapped line does not start with the space that broke it
        }
        Line candidate = line;
        candidate.insert(candidate.end(), word.begin(), word.end());
        // Measured without trailing spaces, so a space at the edge does not force a break. With
        // characters 10 wide and a line width of 50, "ab cd ef" becomes "ab cd" (50) and "ef".
        Line trimmed = candidate;
        trimTrailingSpaces(trimmed);
        // A word wider than the line is taken uncut when the line is empty; refusing it would put
        // out an empty line first.
        if (widthOf(font, trimmed) <= lineWidth || line.empty()) {
            line = std::move(candidate);
            continue;
        }
        trimTrailingSpaces(line);
        lines.push_back(line);
        line = word == Line{' '} ? Line{} : word;
    }
    trimTrailingSpaces(line);
    // Pushed even when empty, so a blank paragraph still takes up a line.
    lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<uint32_t> TextLayout::decodeUtf8(const std::string& utf8) {
    std::vector<uint32_t> codePoints;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = uint8_t(utf8[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        if (extra < 0 || i + size_t(extra) >= utf8.size()) {
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte: C3 A9 gives 3, then 3 * 64 + 0x29 =
        // 0xE9, "é".
        uint32_t c = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = uint8_t(utf8[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Skips just the lead byte, so a valid character right after it is still read: C3 41
            // yields "A".
            ++i;
            continue;
        }
        codePoints.push_back(c);
        i += size_t(extra) + 1;
    }
    return codePoints;
}

TextLayoutResult TextLayout::layout(const BMFontConfiguration& font, const std::string& utf8,
                                    float lineWidth, TextHAlignment alignment) {
    std::vector<Line> lines;
    Line paragraph;
    for (uint32_t c : decodeUtf8(utf8)) {
        if (c == '\n') {
            auto wrapped = wrap(font, paragraph, lineWidth);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
            paragraph.clear();
        } else if (c != '\r') {
            paragraph.push_back(c);
        }
    }
    auto wrapped = wrap(font, paragraph, lineWidth);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());

    std::vector<float> widths;
    float widest = 0.0f;
    for (const Line& line : lines) {
        widths.push_back(widthOf(font, line));
        widest = std::max(widest, widths.back());
    }
    TextLayoutResult result;
    result.lineCount = lines.size();
    result.widestLine = widest;
    const float boxWidth = lineWidth > 0.0f ? lineWidth : widest;
    result.size = Size(boxWidth, font.getLineHeight() * float(lines.size()));

    for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        // Negative when an uncut word is wider than the box: a line of 120 in a box of 100 starts
        // at -10 centred and at -20 right-aligned.
        const float slack = boxWidth - widths[row];
        float penX = alignment == TextHAlignment::Center  ? slack * 0.5f
                     : alignment == TextHAlignment::Right ? slack
                                                          : 0.0f;
        // y points up from the bottom of the text: with three lines of 20, row 1 has its top at
        // 40, and a cell 12 high with yOffset 4 gets its origin at 24.
        const float lineTop = result.size.height - font.getLineHeight() * float(row);
        for (size_t i = 0; i < line.size(); ++i) {
            const BMFontGlyph* glyph = font.findGlyph(line[i]);
            if (glyph && glyph->cell.size.width > 0 && glyph->cell.size.height > 0) {
                PlacedGlyph placed;
                placed.page = glyph->page;
                placed.cell = glyph->cell;
                placed.origin =
                    Vec2(penX + glyph->xOffset, lineTop - glyph->yOffset - glyph->cell.size.height);
                placed.line = row;
                result.glyphs.push_back(placed);
            }
            // The pen moves even when nothing was placed, which is how a space leaves its gap.
            penX += advanceOf(font, line[i], i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    return result;
}

}  // namespace lark
